-- Entry slips and count surpluses may move the second and third unit alone.
(T.QENTRY > 0 OR T.ROOT = 302 OR (T.ROOT = 325 AND T.TRANSTYPE = 3547))
