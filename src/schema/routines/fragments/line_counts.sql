-- The voucher line T counts unless its voucher is not open or lies before the opening.
NOT EXISTS (SELECT 1 FROM ACCRECEIPT R
            WHERE R.COMPANYID = T.COMPANYID AND R.CPERIODID = T.CPERIODID AND R.RECEIPTID = T.RECEIPTID
              AND (R.STATUS <> 2 OR $(before_opening)))
