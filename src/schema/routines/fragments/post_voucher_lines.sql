-- Adds the rows of LINES to their accounts and to every account whose number is a beginning of theirs.
-- The statistics do not know a new company or period, which then looks like a single row. Fetching each account on its
-- own, and "+ 0", keep the server from reading the whole chart through an index that begins with those two.
UPDATE ACC SET $(add_to_account)
FROM (SELECT G.COMPANYID AS CARDCOMPANYID, G.CPERIODID AS CARDPERIODID, G.ACCID AS CARDID,
             SUM(L.ADD_DEBIT) AS ADD_DEBIT, SUM(L.ADD_CREDIT) AS ADD_CREDIT,
             SUM(L.ADD_CURRDEBIT) AS ADD_CURRDEBIT, SUM(L.ADD_CURRCREDIT) AS ADD_CURRCREDIT,
             SUM(L.ADD_QENTRY) AS ADD_QENTRY, SUM(L.ADD_QEXIT) AS ADD_QEXIT
      FROM (SELECT T.COMPANYID, T.CPERIODID, T.ACCID, $(sum_voucher_lines)
            FROM LINES T GROUP BY T.COMPANYID, T.CPERIODID, T.ACCID) L
      CROSS APPLY (SELECT TOP 1 ACCNO FROM ACC WHERE ACCID = L.ACCID AND COMPANYID + 0 = L.COMPANYID AND CPERIODID + 0 = L.CPERIODID) A
      JOIN (VALUES (0), (10), (20), (30), (40)) TENS (N) ON TENS.N < LEN(A.ACCNO)
      JOIN (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10)) ONES (N) ON TENS.N + ONES.N <= LEN(A.ACCNO)
      CROSS APPLY (SELECT TOP 1 COMPANYID, CPERIODID, ACCID FROM ACC
                   WHERE ACCNO = LEFT(A.ACCNO, TENS.N + ONES.N) AND COMPANYID + 0 = L.COMPANYID AND CPERIODID + 0 = L.CPERIODID
                     AND LEN(ACCNO) = TENS.N + ONES.N -- equality ignores a blank at the end of the beginning
                     AND (ACCID = L.ACCID OR TENS.N + ONES.N < LEN(A.ACCNO))) G
      GROUP BY G.COMPANYID, G.CPERIODID, G.ACCID) M
WHERE ACCID = M.CARDID AND COMPANYID + 0 = M.CARDCOMPANYID AND CPERIODID + 0 = M.CARDPERIODID
