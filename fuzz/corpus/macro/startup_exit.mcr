N 1 RDN "n.net" (2)
N 1 WN "copy.net" 3 (2)
EXIT
N 1 WN "never.net" 3 (2)
