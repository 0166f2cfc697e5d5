NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

Msg A network, a partition and a vector as tab-delimited tables and handed to SPSS and R
N 1 RDN "net.net" (3)
C 1 RDC "part.clu" (3)
V 1 RDV "vec.vec" (2)
N 1 WTABNET "net.txt" (3)
C 1 WTABCLUVEC "pv" -1 0 1
N 1 WRITESPSSNET 1 C:\Program Files\SPSS\runsyntx.exe
N 1 WRITER C:\Program Files\R\bin\Rgui.exe
