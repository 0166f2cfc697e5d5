NETBEGIN 3
CLUBEGIN 2
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1
NETPARAM 2

N 2 WN "param.net" 3 (3)
N 1 WN "asked.net" 3 (2)
N 1 WN "asked-again.net" 3 (2)
N 3 RDN "c.net" (4)
N 3 WN "new.net" 3 (4)
C 1 WC "part.clu" (3)
N 3 WN "never.net" 3 (4)
