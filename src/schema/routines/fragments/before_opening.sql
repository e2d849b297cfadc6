-- The voucher R is older than an opening voucher of its period, which already carries its amounts.
EXISTS (SELECT 1 FROM ACCRECEIPT O
        WHERE O.COMPANYID = R.COMPANYID AND O.CPERIODID = R.CPERIODID AND O.TRANSTYPE = 4200 AND O.TRANSDATE > R.TRANSDATE)
