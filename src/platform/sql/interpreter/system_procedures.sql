-- The system procedures that can be written in T-SQL.

CREATE PROCEDURE sp_indexes_rowset @table_name sysname, @index_name sysname = NULL, @table_schema sysname = NULL AS
    SELECT DB_NAME() TABLE_CATALOG, 'dbo' TABLE_SCHEMA, OBJECT_NAME(i.object_id) TABLE_NAME, i.name INDEX_NAME,
           i.is_primary_key PRIMARY_KEY, i.is_unique [UNIQUE], CAST(CASE i.index_id WHEN 1 THEN 1 ELSE 0 END AS BIT) [CLUSTERED],
           k.key_ordinal ORDINAL_POSITION, COL_NAME(k.object_id, k.column_id) COLUMN_NAME,
           CASE k.is_descending_key WHEN 1 THEN 2 ELSE 1 END COLLATION
    FROM sys.indexes i JOIN sys.index_columns k ON k.object_id = i.object_id AND k.index_id = i.index_id
    WHERE i.object_id = OBJECT_ID(@table_name) AND k.key_ordinal > 0 AND (@index_name IS NULL OR i.name = @index_name)
    ORDER BY i.is_unique DESC, i.name, k.key_ordinal
GO

CREATE PROCEDURE sp_helptext @objname NVARCHAR(776) AS
    IF OBJECT_DEFINITION(OBJECT_ID(@objname)) IS NULL
        THROW 50000, 'There is no text for that object.', 1
    SELECT OBJECT_DEFINITION(OBJECT_ID(@objname)) [Text]
GO

CREATE PROCEDURE sp_spaceused AS
    SELECT name database_name, CAST(CAST(size / 128.0 AS DECIMAL(18, 2)) AS VARCHAR(20)) + ' MB' database_size
    FROM sys.database_files
GO

-- A view always follows its tables here.
CREATE PROCEDURE sp_refreshview @viewname NVARCHAR(776) AS
    RETURN 0
GO

-- There is only one level.
CREATE PROCEDURE sp_dbcmptlevel @dbname sysname, @new_cmptlevel INT AS
    RETURN 0
