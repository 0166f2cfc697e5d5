NETBEGIN 10
CLUBEGIN 4
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

N 10 RDN "n.net" (3)
N 11 RDN "n.net" (3)
N 12 RDN "n.net" (3)
C 4 RDC "p.clu" (3)
OBJECTS1 3
N 10 2MODE 10 4
N 10 WN "first.net" 3 (3)
N 12 WN "third.net" 3 (3)
N 13 RDN "n.net" (3)
N 13 WN "fourth.net" 3 (3)
