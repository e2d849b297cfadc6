CREATE PROCEDURE EXECSQL @tmpSql NVARCHAR(2000) AS
EXEC (@tmpSql)
GO

-- The digits of a text, in their order.
CREATE FUNCTION STRINGREMOVER (@String_in VARCHAR(MAX)) RETURNS VARCHAR(MAX) AS
BEGIN
    WHILE PATINDEX('%[^0-9]%', @String_in) > 0
        SET @String_in = STUFF(@String_in, PATINDEX('%[^0-9]%', @String_in), 1, '')
    RETURN @String_in
END
GO

-- The numbers of a list such as '3,5,7'; empty items are left out.
CREATE FUNCTION _STRSPLITTOLIST (@INSTR VARCHAR(MAX)) RETURNS @TempTab TABLE (ID INT NOT NULL) AS
BEGIN
    DECLARE @ITEM VARCHAR(MAX)
    SET @INSTR = @INSTR + ','
    WHILE CHARINDEX(',', @INSTR) > 0
    BEGIN
        SET @ITEM = LEFT(@INSTR, CHARINDEX(',', @INSTR) - 1)
        SET @INSTR = STUFF(@INSTR, 1, CHARINDEX(',', @INSTR), '')
        IF @ITEM <> ''
            INSERT INTO @TempTab (ID) VALUES (@ITEM)
    END
    RETURN
END
