NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

Msg Each kind is read and written back under a new name
N 1 RDN "net.net" (3)
N 1 WN "net-copy.net" 0 (3)
C 1 RDC "part.clu" (3)
C 1 WC "part-copy.clu" (3)
P 1 RDP "perm.per" (3)
P 1 WP "perm-copy" (3)
V 1 RDV "vec.vec" (3)
V 1 WV "vec-copy.vec" 0 (3)
S 1 RDS "clus.cls" (2)
S 1 WS "clus-copy.cls" (2)
H 1 RDH "hier.hie" (3)
H 1 WH "hier-copy.hie" (3)
N 2 RDN "net.net" (3)
N 2 DN1  (3)
N 1 NETNAME first &#38; only
N 1 WN "renamed" 3 (3)
C 1 DC  (3)
