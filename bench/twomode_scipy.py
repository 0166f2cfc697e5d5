#!/usr/bin/python3
"""Times SciPy's sparse product for the affiliation benchmark: reads the int32 triplets (row, column,
value) that twomode_bench wrote, builds the sparse matrix B (rows x columns) and writes to the output
file the seconds of B^T * B (the columns' projection) and the number of its stored entries."""
import sys
import time

import numpy as np
from scipy import sparse

rows, cols, path, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
t = np.fromfile(path, dtype=np.int32).reshape(-1, 3)
b = sparse.csr_matrix((t[:, 2].astype(np.float64), (t[:, 0] - 1, t[:, 1] - 1)), shape=(rows, cols))
start = time.perf_counter()
p = b.T.tocsr() @ b
seconds = time.perf_counter() - start
with open(out, "w") as f:
    f.write("%.3f %d\n" % (seconds, p.nnz))
