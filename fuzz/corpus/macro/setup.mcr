N 1 RDN "a.net" (2)
N 2 RDN "b.net" (3)
C 1 RDC "p.clu" (3)
