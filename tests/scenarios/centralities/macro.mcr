NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

N 1 RDN "star.net" (5)
V 1 BETWEEN 1 (5)
V 1 WV "between.vec" 0 (5)
V 2 CLOSE 1 [2] (5)
V 2 WV "close.vec" 0 (5)
V 4 CLUSTCOEFF 1 (5)
V 3 WV "cc1.vec" 0 (5)
C 2 HUBSAUTH 1 [1,1] (5)
V 6 WV "auth.vec" 0 (5)
V 7 STRHOLES 1 (5)
V 7 WV "constraint.vec" 0 (5)
