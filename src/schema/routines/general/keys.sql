-- Draws the next key of a column. One statement reads the highest key in use and raises the counter over it and
-- over its last value, so two callers never get the same key, and only callers of the same counter wait for each other.
CREATE PROCEDURE GETTABLEMAXVALUE (@TBLNAME VARCHAR(150), @COLNAME VARCHAR(150), @SONUC INT OUTPUT) AS
BEGIN
    DECLARE @OPEN INT = @@TRANCOUNT
    DECLARE @SQL NVARCHAR(MAX) = N'UPDATE FIELDMAXVALUE SET @SONUC = MAXVALUE = CASE WHEN MAXVALUE + 1 >= USED.FREE '
        + N'THEN MAXVALUE + 1 ELSE USED.FREE + 1 END FROM (SELECT ISNULL(MAX(' + QUOTENAME(@COLNAME) + N'), 0) + 1 AS FREE'
        + N' FROM ' + QUOTENAME(@TBLNAME) + N') USED WHERE TABLENAME = @TBLNAME AND FIELDNAME = @COLNAME'
    DECLARE @PARAMETERS NVARCHAR(100) = N'@TBLNAME VARCHAR(150), @COLNAME VARCHAR(150), @SONUC INT OUTPUT'

    BEGIN TRY
        BEGIN TRANSACTION
        EXEC sp_executesql @SQL, @PARAMETERS, @TBLNAME, @COLNAME, @SONUC OUTPUT
        -- The column's first key. Its first callers make its counter one after another, under a lock of their own:
        -- the UPDATE has taken its share of the table, and a lock of the whole table would wait for the others'.
        IF @@ROWCOUNT = 0
        BEGIN
            DECLARE @FIRSTUSE NVARCHAR(255) = N'FIELDMAXVALUE ' + UPPER(@TBLNAME + N'.' + @COLNAME)
            EXEC sp_getapplock @FIRSTUSE, 'Exclusive'
            IF NOT EXISTS (SELECT 1 FROM FIELDMAXVALUE WHERE TABLENAME = @TBLNAME AND FIELDNAME = @COLNAME)
                INSERT INTO FIELDMAXVALUE (TABLENAME, FIELDNAME) VALUES (@TBLNAME, @COLNAME)
            EXEC sp_executesql @SQL, @PARAMETERS, @TBLNAME, @COLNAME, @SONUC OUTPUT
        END
        -- A key is stored only by a later transaction, whose commit waits for the disk and so writes this one out
        -- first. Should the server stop before that, the counter comes back with no row under the key, so this
        -- commit need not wait. Inside the caller's transaction it only counts down.
        COMMIT TRANSACTION WITH (DELAYED_DURABILITY = ON)
    END TRY
    BEGIN CATCH
        -- A name that is not a table's or column's fails inside the transaction: the caller's is left as it was.
        IF @@TRANCOUNT > @OPEN
            IF @OPEN = 0
                ROLLBACK TRANSACTION
            ELSE
                COMMIT TRANSACTION
        THROW
    END CATCH
END
GO

-- The next free number of the series that begins with @NO: the last run of digits counts up and keeps its width.
CREATE PROCEDURE GETRECEIPTNO (@COMPANYID NVARCHAR(10), @TABLENAME NVARCHAR(50), @FIELDNAME NVARCHAR(50), @NO NVARCHAR(100)) AS
BEGIN
    DECLARE @COMPANY INT = @COMPANYID, @PREFIXDIGITS NVARCHAR(100) = dbo.STRINGREMOVER(@NO)
    DECLARE @COLUMN NVARCHAR(100) = QUOTENAME(@FIELDNAME)
    DECLARE @SOURCE NVARCHAR(200) = N' FROM ' + QUOTENAME(@TABLENAME) + N' WHERE COMPANYID = @COMPANY AND '
    DECLARE @NUMBER NVARCHAR(100), @SQL NVARCHAR(MAX)

    -- Most numbers have only digits after the prefix and need no filtering.
    SET @SQL = N'SELECT TOP 1 @NUMBER = NUMBER FROM (SELECT ' + @COLUMN + N' AS NUMBER, SUBSTRING(' + @COLUMN
        + N', LEN(@NO) + 1, 100) AS REST' + @SOURCE + N'LEFT(' + @COLUMN + N', LEN(@NO)) = @NO) SERIES'
        + N' ORDER BY TRY_CAST(CASE WHEN REST LIKE ''%[^0-9]%'' THEN dbo.STRINGREMOVER(NUMBER) ELSE @PREFIXDIGITS + REST END'
        + N' AS DECIMAL(38, 0)) DESC'
    EXEC sp_executesql @SQL, N'@COMPANY INT, @NO NVARCHAR(100), @PREFIXDIGITS NVARCHAR(100), @NUMBER NVARCHAR(100) OUTPUT',
        @COMPANY, @NO, @PREFIXDIGITS, @NUMBER OUTPUT
    SET @NUMBER = RTRIM(ISNULL(@NUMBER, @NO))
    IF PATINDEX('%[0-9]%', @NUMBER) = 0
    BEGIN
        SELECT @NO AS SONNO
        RETURN
    END

    DECLARE @TAILSIZE INT = PATINDEX('%[0-9]%', REVERSE(@NUMBER)) - 1
    DECLARE @TAIL NVARCHAR(100) = RIGHT(@NUMBER, @TAILSIZE), @HEAD NVARCHAR(100) = LEFT(@NUMBER, LEN(@NUMBER) - @TAILSIZE)
    DECLARE @WIDTH INT = PATINDEX('%[^0-9]%', REVERSE(@HEAD) + '.') - 1
    DECLARE @COUNTER NVARCHAR(100) = RIGHT(@HEAD, @WIDTH), @TAKEN INT = 1
    SET @HEAD = LEFT(@HEAD, LEN(@HEAD) - @WIDTH)

    SET @SQL = N'SELECT @TAKEN = COUNT(*)' + @SOURCE + @COLUMN + N' = @NUMBER'
    WHILE @TAKEN > 0
    BEGIN
        SET @COUNTER = CAST(CAST(@COUNTER AS DECIMAL(38, 0)) + 1 AS NVARCHAR(100))
        IF LEN(@COUNTER) < @WIDTH
            SET @COUNTER = REPLICATE('0', @WIDTH - LEN(@COUNTER)) + @COUNTER
        SET @NUMBER = @HEAD + @COUNTER + @TAIL
        EXEC sp_executesql @SQL, N'@COMPANY INT, @NUMBER NVARCHAR(100), @TAKEN INT OUTPUT', @COMPANY, @NUMBER, @TAKEN OUTPUT
    END
    SELECT @NUMBER AS SONNO
END
