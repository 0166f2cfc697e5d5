NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

Msg A path, a flow, the critical path, distances and k-neighbours of one small project network
N 1 RDN "net.net" (5)
N 2 SHPLC 1 [1,5] (4)
C 1 WC "path.clu" (5)
N 3 MAXFLN 1 [1,4] (4)
N 6 CPM 1 L D (4)
C 2 WC "critical.clu" (5)
V 2 WV "latest.vec" 0 (5)
V 3 DISTRDISTALL 1 (5)
V 3 WV "distances.vec" 0 (3)
C 3 NEIG 1 [4,0,0] (5)
C 3 WC "neighbours.clu" (5)
