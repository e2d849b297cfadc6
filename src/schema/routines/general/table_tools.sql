-- The columns of a table's key or index, as its definition lists them.
CREATE FUNCTION GET_INDEXCOLUMNS (@OBJECTID INT, @INDEXID INT, @INCLUDED BIT) RETURNS NVARCHAR(MAX) AS
BEGIN
    RETURN (SELECT STRING_AGG(QUOTENAME(c.name) + CASE WHEN @INCLUDED = 1 THEN '' WHEN k.is_descending_key = 1 THEN ' DESC' ELSE ' ASC' END, ', ')
                   WITHIN GROUP (ORDER BY k.key_ordinal, k.index_column_id)
            FROM sys.index_columns k JOIN sys.columns c ON c.object_id = k.object_id AND c.column_id = k.column_id
            WHERE k.object_id = @OBJECTID AND k.index_id = @INDEXID AND k.is_included_column = @INCLUDED)
END
GO

-- The statements that add a table's foreign keys.
CREATE FUNCTION GET_FOREIGNKEYSCRIPT (@OBJECTID INT) RETURNS NVARCHAR(MAX) AS
BEGIN
    DECLARE @ALTER NVARCHAR(MAX) = CHAR(13) + 'ALTER TABLE [dbo].' + QUOTENAME(OBJECT_NAME(@OBJECTID))
    RETURN (SELECT STRING_AGG(@ALTER + CASE WHEN f.is_not_trusted = 1 THEN ' WITH NOCHECK' ELSE ' WITH CHECK' END
                       + ' ADD CONSTRAINT ' + QUOTENAME(f.name) + ' FOREIGN KEY(' + L.OWN + ') REFERENCES [dbo].'
                       + QUOTENAME(OBJECT_NAME(f.referenced_object_id)) + ' (' + L.REFERENCED + ')'
                       + ISNULL(' ON DELETE ' + D.RULENAME, '') + ISNULL(' ON UPDATE ' + U.RULENAME, '')
                       + @ALTER + ' CHECK CONSTRAINT ' + QUOTENAME(f.name) + CHAR(13), '') WITHIN GROUP (ORDER BY f.name)
            FROM sys.foreign_keys f
            CROSS APPLY (SELECT STRING_AGG(QUOTENAME(o.name), ', ') WITHIN GROUP (ORDER BY k.constraint_column_id) AS OWN,
                                STRING_AGG(QUOTENAME(r.name), ', ') WITHIN GROUP (ORDER BY k.constraint_column_id) AS REFERENCED
                         FROM sys.foreign_key_columns k
                         JOIN sys.columns o ON o.object_id = f.parent_object_id AND o.column_id = k.parent_column_id
                         JOIN sys.columns r ON r.object_id = f.referenced_object_id AND r.column_id = k.referenced_column_id
                         WHERE k.constraint_object_id = f.object_id) L
            LEFT JOIN (VALUES (1, 'CASCADE'), (2, 'SET NULL'), (3, 'SET DEFAULT')) D (CODE, RULENAME) ON D.CODE = f.delete_referential_action
            LEFT JOIN (VALUES (1, 'CASCADE'), (2, 'SET NULL'), (3, 'SET DEFAULT')) U (CODE, RULENAME) ON U.CODE = f.update_referential_action
            WHERE f.parent_object_id = @OBJECTID)
END
GO

-- The script of a table named as 'dbo.NAME'; NULL when there is none. With REMOVEIDENTITY in @MODE it has no identity
-- and no indexes, and only a user form gets a key.
CREATE FUNCTION GET_TABLESCRIPT (@MODE NVARCHAR(100), @TABLENAME NVARCHAR(100), @NEWTABLENAME NVARCHAR(100)) RETURNS NVARCHAR(MAX) AS
BEGIN
    DECLARE @ID INT, @NAME NVARCHAR(128), @PLAIN BIT = CASE WHEN CHARINDEX('REMOVEIDENTITY', @MODE) > 0 THEN 1 ELSE 0 END
    SELECT @ID = object_id, @NAME = name FROM sys.tables WHERE 'dbo.' + name = @TABLENAME
    IF @ID IS NULL
        RETURN NULL

    DECLARE @COLUMNS NVARCHAR(MAX) = (
        SELECT STRING_AGG(CHAR(9) + ', ' + CAST(QUOTENAME(c.name) AS NVARCHAR(MAX)) + ' ' + ISNULL('AS ' + f.definition,
                   REPLACE(UPPER(t.name), N'İ', 'I')
                   + CASE WHEN t.name IN ('varchar', 'char', 'varbinary', 'binary', 'nvarchar', 'nchar')
                          THEN CONCAT('(', CASE WHEN c.max_length = -1 THEN 'MAX'
                                                WHEN t.name IN ('nvarchar', 'nchar') THEN CAST(c.max_length / 2 AS VARCHAR(10))
                                                ELSE CAST(c.max_length AS VARCHAR(10)) END, ')')
                          WHEN t.name IN ('decimal', 'numeric') THEN CONCAT('(', c.precision, ',', c.scale, ')')
                          ELSE '' END
                   + ISNULL(' COLLATE ' + c.collation_name, '')
                   + CASE WHEN c.is_nullable = 1 THEN ' NULL' ELSE ' NOT NULL' END
                   + ISNULL(' DEFAULT' + d.definition, '')
                   + CASE WHEN c.is_identity = 1 AND @PLAIN = 0
                          THEN CONCAT(' IDENTITY(', n.seed_value, ',', n.increment_value, ')') ELSE '' END)
                   + CHAR(13), '') WITHIN GROUP (ORDER BY c.column_id)
        FROM sys.columns c
        JOIN sys.types t ON t.user_type_id = c.user_type_id
        LEFT JOIN sys.default_constraints d ON d.parent_object_id = c.object_id AND d.parent_column_id = c.column_id
        LEFT JOIN sys.computed_columns f ON f.object_id = c.object_id AND f.column_id = c.column_id
        LEFT JOIN sys.identity_columns n ON n.object_id = c.object_id AND n.column_id = c.column_id
        WHERE c.object_id = @ID)

    DECLARE @KEY NVARCHAR(MAX), @INDEXES NVARCHAR(MAX)
    IF @PLAIN = 1 AND @NAME LIKE 'USR[_]FORM[_]%'
        SET @KEY = QUOTENAME('PK__' + @NAME) + ' PRIMARY KEY (COMPANYID ASC, ID ASC )'
    IF @PLAIN = 0
    BEGIN
        SELECT @KEY = QUOTENAME(name) + ' PRIMARY KEY (' + dbo.GET_INDEXCOLUMNS(@ID, index_id, 0) + ')'
        FROM sys.indexes WHERE object_id = @ID AND is_primary_key = 1
        SELECT @INDEXES = STRING_AGG(CHAR(13) + 'CREATE' + CASE WHEN is_unique = 1 THEN ' UNIQUE' ELSE '' END + ' NONCLUSTERED INDEX '
                              + QUOTENAME(name) + ' ON [dbo].' + QUOTENAME(@NAME) + ' (' + dbo.GET_INDEXCOLUMNS(@ID, index_id, 0) + ')'
                              + ISNULL(CHAR(13) + 'INCLUDE (' + dbo.GET_INDEXCOLUMNS(@ID, index_id, 1) + ')', '') + CHAR(13), '')
                          WITHIN GROUP (ORDER BY index_id)
        FROM sys.indexes WHERE object_id = @ID AND is_primary_key = 0 AND name IS NOT NULL
    END

    RETURN CASE WHEN CHARINDEX('ALTER', @MODE) > 0 THEN 'ALTER TABLE ' ELSE 'CREATE TABLE ' END
        + ISNULL(NULLIF(@NEWTABLENAME, ''), '[dbo].' + QUOTENAME(@NAME)) + CHAR(13) + '(' + CHAR(13) + STUFF(@COLUMNS, 2, 1, '')
        + ISNULL(CHAR(9) + ', CONSTRAINT ' + @KEY + CHAR(13), '') + ')' + CHAR(13)
        + ISNULL(dbo.GET_FOREIGNKEYSCRIPT(@ID), '') + ISNULL(@INDEXES, '')
END
GO

-- With @PROCESSTYPE 'REMOVEIDENTITY', rebuilds a table without its identity.
CREATE PROCEDURE PROC_TABLE_CONSTRUCTOR (@DESTINATIONTABLENAME NVARCHAR(100), @PROCESSTYPE NVARCHAR(100)) AS
BEGIN
    IF ISNULL(@PROCESSTYPE, '') <> 'REMOVEIDENTITY' OR ISNULL(@DESTINATIONTABLENAME, '') = ''
        RETURN
    DECLARE @NAME NVARCHAR(100) = REPLACE(@DESTINATIONTABLENAME, 'dbo.', '')
    DECLARE @COPY NVARCHAR(110) = 'Tmp_' + @NAME
    DECLARE @CREATE NVARCHAR(MAX) = dbo.GET_TABLESCRIPT('create REMOVEIDENTITY', 'dbo.' + @NAME, QUOTENAME(@COPY))
    IF @CREATE IS NULL
        RETURN

    DECLARE @MOVE NVARCHAR(MAX) = 'INSERT INTO ' + QUOTENAME(@COPY) + ' SELECT * FROM ' + QUOTENAME(@NAME) + ' WITH (TABLOCKX)'
    DECLARE @DROP NVARCHAR(MAX) = 'DROP TABLE ' + QUOTENAME(@NAME)
    BEGIN TRY
        BEGIN TRANSACTION
        EXEC (@CREATE)
        EXEC (@MOVE)
        EXEC (@DROP)
        EXEC sp_rename @COPY, @NAME, 'OBJECT'
        COMMIT TRANSACTION
    END TRY
    BEGIN CATCH
        DECLARE @MESSAGE NVARCHAR(2000) = ERROR_MESSAGE()
        IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION
        RAISERROR ('%s', 16, 1, @MESSAGE)
    END CATCH
END
GO

-- One INSERT statement for each row of a table. @FILTER_CONDITION follows the table's name as it stands.
CREATE PROCEDURE sp_generate_insertscripts (@TABLENAME VARCHAR(MAX), @FILTER_CONDITION VARCHAR(MAX) = '') AS
BEGIN
    SET NOCOUNT ON
    DECLARE @COLUMNS NVARCHAR(MAX), @VALUES NVARCHAR(MAX)
    SELECT @COLUMNS = STRING_AGG(CAST(QUOTENAME(c.name) AS NVARCHAR(MAX)), ',') WITHIN GROUP (ORDER BY c.column_id),
           @VALUES = STRING_AGG(CAST('ISNULL(' AS NVARCHAR(MAX))
               + CASE WHEN t.name IN ('binary', 'varbinary', 'image')
                      THEN 'CONVERT(NVARCHAR(MAX), CAST(' + QUOTENAME(c.name) + ' AS VARBINARY(MAX)), 1)'
                      ELSE ''''''''' + REPLACE(CONVERT(NVARCHAR(MAX), ' + QUOTENAME(c.name)
                           + CASE WHEN t.name IN ('datetime', 'smalldatetime', 'date') THEN ', 126' WHEN t.name = 'float' THEN ', 2' ELSE '' END
                           + '), '''''''', '''''''''''') + ''''''''' END
               + ', ''NULL'')', ' + '','' + ') WITHIN GROUP (ORDER BY c.column_id)
    FROM sys.columns c JOIN sys.types t ON t.user_type_id = c.user_type_id
    WHERE c.object_id = OBJECT_ID(@TABLENAME) AND c.is_identity = 0

    DECLARE @SQL NVARCHAR(MAX) = 'SELECT @HEAD + ' + @VALUES + ' + '')'' AS Insert_Scripts FROM '
        + QUOTENAME(OBJECT_NAME(OBJECT_ID(@TABLENAME))) + ' ' + ISNULL(@FILTER_CONDITION, '')
    DECLARE @HEAD NVARCHAR(MAX) = 'INSERT INTO ' + @TABLENAME + '(' + @COLUMNS + ')VALUES('
    EXEC sp_executesql @SQL, N'@HEAD NVARCHAR(MAX)', @HEAD
END
