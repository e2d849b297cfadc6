-- The voucher line T counts unless its voucher is not open or lies before the opening.
NOT EXISTS (SELECT 1 FROM ACCRECEIPT R
            WHERE R.RECEIPTID = T.RECEIPTID AND R.COMPANYID + 0 = T.COMPANYID AND R.CPERIODID + 0 = T.CPERIODID
              AND (R.STATUS <> 2 OR $(before_opening)))
