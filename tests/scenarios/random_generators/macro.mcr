NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

C 1 RDC "loop.clu" (3)
N 1 RNDNPUN 1 (3)
N 1 WN "loop.net" 0 (3)
N 2 ERDREN  [5, 2.000, 1, 0] (5)
N 2 WN "bernoulli.net" 0 (5)
N 3 SMALLWORLD [7, 2, 0.300] (7)
N 4 RNDNFS [3] N
