NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

Msg Commands on partitions and permutations, their results written back
C 1 RDC "a.clu" (6)
C 2 RDC "b.clu" (6)
P 1 RDP "p.per" (6)
C 3 INTERSECTP 1 2 (6)
C 3 WC "inter.clu" (6)
C 4 CAN 1 [1] (6)
C 5 BIN 4 [1-2] (6)
C 5 WC "bin.clu" (6)
P 2 MPER 1 (6)
P 3 INVPERM 2 (6)
P 3 WP "inverse.per" (6)
C 6 REORPART 1 1 (6)
C 6 WC "reordered.clu" (6)
C 7 FUSEP 1 2 (12)
C 7 WC "fused.clu" (12)
C 8 EXPP 1 2 0 (6)
C 8 WC "expanded.clu" (6)
C 9 FUNCCOMPPARTPERM 1 1 (6)
C 9 WC "comp.clu" (6)
C 10 CONSTANTC -1 (3)
C 10 WC "constant.clu" (3)
C 2 WDEFL [2] "b2" (6)
P 4 FUSEPERM 1 3 (12)
P 4 WP "fused.per" (12)
