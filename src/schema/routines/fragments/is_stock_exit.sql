-- Exit slips and count shortages may move the second and third unit alone.
(T.QEXIT > 0 OR T.ROOT = 303 OR (T.ROOT = 325 AND T.TRANSTYPE = 3548))
