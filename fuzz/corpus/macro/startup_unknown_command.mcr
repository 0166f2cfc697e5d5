N 1 RDN "n.net" (2)
N 1 WN "before.net" 3 (2)
N 1 FOO 1 (2)
N 1 WN "after.net" 3 (2)
