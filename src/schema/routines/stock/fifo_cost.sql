-- The first-in first-out unit cost of one exit, from the entries of its stock, grade and warehouse. An entry comes in
-- at its cost, or at its price while it has none; purchases always at their price. The exits of a day take their
-- quantity in the order in which the costing run costs them: transfers, subcontracting out, consumption, count
-- shortages, sales, subcontracting in, then the rest. What the warehouse did not hold is taken at the cost of the
-- latest entry.
CREATE PROCEDURE STFIFO (@ITEMNO INT, @STOCKID INT, @TRANSDATE SMALLDATETIME, @COMPANYID INT, @GRADEID INT,
                         @DEPOTID INT, @COSTPRICE FLOAT OUTPUT) AS
BEGIN
    SELECT CAST(ROW_NUMBER() OVER (ORDER BY TRANSDATE,
                                   CASE WHEN ISNULL(QENTRY, 0) > 0 THEN 0
                                        WHEN TRANSTYPE = 3539 THEN 1
                                        WHEN TRANSTYPE = 3552 AND ROOT = 102 THEN 2
                                        WHEN TRANSTYPE = 3540 THEN 3
                                        WHEN TRANSTYPE = 3548 THEN 4
                                        WHEN TRANSTYPE = 3521 THEN 5
                                        WHEN TRANSTYPE = 3552 AND ROOT = 202 THEN 6
                                        ELSE 7 END, ITEMNO) AS INT) AS TURN,
           TRANSDATE, ITEMNO,
           CASE WHEN TRANSTYPE = 3500 THEN ISNULL(PRICE, 0)
                WHEN ISNULL(COSTPRICE, 0) > 0 THEN COSTPRICE ELSE ISNULL(PRICE, 0) END AS UNITCOST,
           CASE WHEN QENTRY > 0 THEN QENTRY ELSE 0 END AS ENTERED, CASE WHEN QENTRY > 0 THEN QENTRY ELSE 0 END AS OFFERED,
           CASE WHEN QEXIT > 0 THEN QEXIT ELSE 0 END AS WANTED,
           CASE WHEN QEXIT > 0 THEN QEXIT ELSE 0 END AS ISSUED, CAST(0 AS FLOAT) AS COST
    INTO #POOL
    FROM STOCKTRANS
    WHERE COMPANYID = @COMPANYID AND STOCKID = @STOCKID AND TRANSDATE <= @TRANSDATE
      AND ISNULL(GRADEID, 0) = ISNULL(@GRADEID, 0) AND ISNULL(DEPOTID, 0) = ISNULL(@DEPOTID, 0)

    DECLARE @LAST INT
    SELECT @LAST = TURN FROM #POOL WHERE TRANSDATE = @TRANSDATE AND ITEMNO = @ITEMNO

    DECLARE @EXIT INT, @ENTRY INT, @TAKEN FLOAT, @PRICE FLOAT
    WHILE 1 = 1
    BEGIN
        SELECT TOP 1 @EXIT = X.TURN, @ENTRY = E.TURN, @PRICE = E.UNITCOST,
                     @TAKEN = CASE WHEN X.WANTED < E.OFFERED THEN X.WANTED ELSE E.OFFERED END
        FROM #POOL X JOIN #POOL E ON E.TURN < X.TURN
        WHERE X.TURN <= @LAST AND X.WANTED > 0.000000001 AND E.OFFERED > 0.000000001
        ORDER BY X.TURN, E.TURN
        IF @@ROWCOUNT = 0 BREAK
        UPDATE #POOL SET OFFERED = OFFERED - @TAKEN WHERE TURN = @ENTRY
        UPDATE #POOL SET WANTED = WANTED - @TAKEN, COST = COST + @TAKEN * @PRICE WHERE TURN = @EXIT
    END

    SELECT @COSTPRICE = (X.COST + X.WANTED * ISNULL((SELECT TOP 1 E.UNITCOST FROM #POOL E
                                                    WHERE E.TURN < X.TURN AND E.ENTERED > 0
                                                    ORDER BY E.TURN DESC), 0)) / X.ISSUED
    FROM #POOL X WHERE X.TURN = @LAST AND X.ISSUED > 0
    SET @COSTPRICE = ISNULL(@COSTPRICE, 0)
    DROP TABLE #POOL
END
