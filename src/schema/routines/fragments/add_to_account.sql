-- Quantities are added as exact numbers, so that what is taken back leaves no residue.
$(add_amounts),
QENTRY = CAST(ISNULL(QENTRY, 0) AS DECIMAL(28, 8)) + M.ADD_QENTRY,
QEXIT = CAST(ISNULL(QEXIT, 0) AS DECIMAL(28, 8)) + M.ADD_QEXIT,
QREM = CAST(ISNULL(QENTRY, 0) AS DECIMAL(28, 8)) + M.ADD_QENTRY - CAST(ISNULL(QEXIT, 0) AS DECIMAL(28, 8)) - M.ADD_QEXIT
