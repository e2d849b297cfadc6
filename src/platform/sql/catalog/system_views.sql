-- SQL Server's catalogue views. INFORMATION_SCHEMA.X is sys.information_schema_x here.
-- A column in_tempdb is hidden from T-SQL: it chooses the rows of tempdb.sys.x or of sys.x.

DROP SCHEMA IF EXISTS sys CASCADE;
CREATE SCHEMA sys;

-- The common ground

CREATE VIEW sys.all_object_details AS
SELECT * FROM kavrel.objects WHERE session IS NULL OR session = pg_backend_pid() OR key LIKE 'tempdb.##%';

CREATE VIEW sys.types AS
SELECT name, system_type_id, CASE name WHEN 'sysname' THEN 256 ELSE system_type_id END AS user_type_id, 4 AS schema_id,
       max_length::int2, precision::int2, scale::int2, true AS is_nullable, false AS is_user_defined
FROM (VALUES ('image', 34, 16, 0, 0), ('text', 35, 16, 0, 0), ('uniqueidentifier', 36, 16, 0, 0), ('date', 40, 3, 10, 0),
             ('time', 41, 5, 16, 7), ('datetime2', 42, 8, 27, 7), ('tinyint', 48, 1, 3, 0), ('smallint', 52, 2, 5, 0),
             ('int', 56, 4, 10, 0), ('smalldatetime', 58, 4, 16, 0), ('real', 59, 4, 24, 0), ('money', 60, 8, 19, 4),
             ('datetime', 61, 8, 23, 3), ('float', 62, 8, 53, 0), ('ntext', 99, 16, 0, 0), ('xml', 241, -1, 0, 0), ('bit', 104, 1, 1, 0),
             ('decimal', 106, 17, 38, 38), ('numeric', 108, 17, 38, 38), ('smallmoney', 122, 4, 10, 4),
             ('bigint', 127, 8, 19, 0), ('varbinary', 165, 8000, 0, 0), ('varchar', 167, 8000, 0, 0),
             ('binary', 173, 8000, 0, 0), ('char', 175, 8000, 0, 0), ('nvarchar', 231, 8000, 0, 0),
             ('nchar', 239, 8000, 0, 0), ('sysname', 231, 256, 0, 0)
     ) types (name, system_type_id, max_length, precision, scale);

CREATE VIEW sys.all_column_details AS
SELECT o.in_tempdb, o.id AS object_id, o.name AS object_name, o.type AS object_type, c.position::int AS column_id,
       c.name, c.type AS type_name, t.system_type_id, c.formula, c.seed, c.increment,
       c.required IS NULL AS is_nullable, c.identity IS NOT NULL AS is_identity,
       CASE WHEN t.max_length = 8000 THEN c.size WHEN c.type IN ('ntext', 'xml') THEN 1073741823
            WHEN c.type IN ('text', 'image') THEN 2147483647 END AS characters,
       CASE WHEN c.type = 'decimal' THEN CASE WHEN c.size < 10 THEN 5 WHEN c.size < 20 THEN 9
                                              WHEN c.size < 29 THEN 13 ELSE 17 END
            WHEN c.type IN ('nchar', 'nvarchar') AND c.size > 0 THEN c.size * 2
            WHEN t.max_length = 8000 THEN c.size ELSE t.max_length END AS max_length,
       CASE c.type WHEN 'decimal' THEN c.size ELSE t.precision END AS precision,
       CASE c.type WHEN 'decimal' THEN coalesce(c.scale, 0) ELSE t.scale END AS scale,
       CASE WHEN c.type ~ 'char|text' THEN 'Turkish_CI_AS' END AS collation_name,
       (SELECT d.id FROM kavrel.objects d
        WHERE d.parent = o.id AND d.type = 'D' AND d.details #>> '{keyColumns,0,name}' = c.name) AS default_id
FROM sys.all_object_details o
CROSS JOIN ROWS FROM (jsonb_to_recordset(o.details -> 'columns') AS (
    name text, type text, size int, scale int, required bool, identity bool, seed int8, increment int8, formula text))
    WITH ORDINALITY c (name, type, size, scale, required, identity, seed, increment, formula, position)
JOIN sys.types t ON t.name = c.type;

-- The columns of each index and constraint.
CREATE VIEW sys.all_member_details AS
SELECT o.in_tempdb, o.id, o.name, o.type, o.parent, (o.details ->> 'number')::int AS index_id, k.position::int,
       k.name AS column_name, k.descending IS NOT NULL AS is_descending, k.included IS NOT NULL AS is_included,
       (SELECT c.position::int
        FROM kavrel.objects t, jsonb_array_elements(t.details -> 'columns') WITH ORDINALITY c (entry, position)
        WHERE t.id = o.parent AND c.entry ->> 'name' = k.name) AS column_id
FROM sys.all_object_details o
CROSS JOIN ROWS FROM (jsonb_to_recordset(o.details -> 'keyColumns' || coalesce(o.details -> 'included', '[]'))
                      AS (name text, descending bool, included bool))
    WITH ORDINALITY k (name, descending, included, position)
WHERE o.parent IS NOT NULL;

-- sys.*

CREATE VIEW sys.objects AS
SELECT in_tempdb, name, id AS object_id, 1 AS schema_id, coalesce(parent, 0) AS parent_object_id, type,
       CASE type WHEN 'U' THEN 'USER_TABLE' WHEN 'V' THEN 'VIEW' WHEN 'P' THEN 'SQL_STORED_PROCEDURE'
           WHEN 'FN' THEN 'SQL_SCALAR_FUNCTION' WHEN 'IF' THEN 'SQL_INLINE_TABLE_VALUED_FUNCTION'
           WHEN 'TF' THEN 'SQL_TABLE_VALUED_FUNCTION' WHEN 'TR' THEN 'SQL_TRIGGER' WHEN 'C' THEN 'CHECK_CONSTRAINT'
           WHEN 'PK' THEN 'PRIMARY_KEY_CONSTRAINT' WHEN 'UQ' THEN 'UNIQUE_CONSTRAINT'
           WHEN 'F' THEN 'FOREIGN_KEY_CONSTRAINT' WHEN 'D' THEN 'DEFAULT_CONSTRAINT' END AS type_desc,
       created AS create_date, modified AS modify_date, false AS is_ms_shipped
FROM sys.all_object_details WHERE type <> 'IX';

CREATE VIEW sys.all_objects AS SELECT * FROM sys.objects;
CREATE VIEW sys.tables AS SELECT * FROM sys.objects WHERE type = 'U';
CREATE VIEW sys.views AS SELECT * FROM sys.objects WHERE type = 'V';
CREATE VIEW sys.procedures AS SELECT * FROM sys.objects WHERE type = 'P';
CREATE VIEW sys.schemas AS SELECT * FROM (VALUES ('dbo', 1), ('INFORMATION_SCHEMA', 3), ('sys', 4)) s (name, schema_id);
CREATE VIEW sys.data_spaces AS SELECT 'PRIMARY' AS name, 1 AS data_space_id, 'FG' AS type, true AS is_default;
CREATE VIEW sys.filegroups AS SELECT * FROM sys.data_spaces;

CREATE VIEW sys.triggers AS
SELECT o.*, o.parent_object_id AS parent_id, 1 AS parent_class, d.details ? 'disabled' AS is_disabled,
       false AS is_instead_of_trigger
FROM sys.objects o JOIN kavrel.objects d ON d.id = o.object_id WHERE o.type = 'TR';

CREATE VIEW sys.sql_modules AS
SELECT in_tempdb, id AS object_id, source AS definition
FROM sys.all_object_details WHERE type IN ('V', 'P', 'FN', 'IF', 'TF', 'TR');

CREATE VIEW sys.key_constraints AS
SELECT o.*, (d.details ->> 'number')::int AS unique_index_id
FROM sys.objects o JOIN kavrel.objects d ON d.id = o.object_id WHERE o.type IN ('PK', 'UQ');

CREATE VIEW sys.default_constraints AS
SELECT o.*, m.column_id AS parent_column_id, '(' || d.source || ')' AS definition
FROM sys.objects o JOIN kavrel.objects d ON d.id = o.object_id JOIN sys.all_member_details m ON m.id = d.id
WHERE o.type = 'D';

CREATE VIEW sys.check_constraints AS
SELECT o.*, '(' || d.source || ')' AS definition, d.details ? 'disabled' AS is_disabled
FROM sys.objects o JOIN kavrel.objects d ON d.id = o.object_id WHERE o.type = 'C';

CREATE VIEW sys.all_reference_details AS
SELECT f.id, f.parent, f.details ? 'disabled' AS is_disabled, (f.details ->> 'references')::int AS referenced,
       c.convalidated, c.confdeltype, c.confupdtype, c.confrelid, c.confkey
FROM kavrel.objects f
LEFT JOIN pg_constraint c ON c.conrelid = kavrel.table_of(f.parent) AND c.conname LIKE '%#c' || f.id
WHERE f.type = 'F';

CREATE VIEW sys.foreign_keys AS
SELECT o.*, f.referenced AS referenced_object_id, f.is_disabled, f.convalidated IS NOT TRUE AS is_not_trusted,
       strpos('cnd', f.confdeltype::text) AS delete_referential_action,
       strpos('cnd', f.confupdtype::text) AS update_referential_action
FROM sys.objects o JOIN sys.all_reference_details f ON f.id = o.object_id;

CREATE VIEW sys.foreign_key_columns AS
SELECT m.in_tempdb, f.id AS constraint_object_id, m.position AS constraint_column_id, f.parent AS parent_object_id,
       m.column_id AS parent_column_id, f.referenced AS referenced_object_id,
       (SELECT count(*)::int FROM pg_attribute
        WHERE attrelid = f.confrelid AND attnum BETWEEN 1 AND f.confkey[m.position] AND NOT attisdropped)
           AS referenced_column_id
FROM sys.all_reference_details f JOIN sys.all_member_details m ON m.id = f.id;

CREATE VIEW sys.columns AS
SELECT in_tempdb, object_id, name, column_id, system_type_id, system_type_id AS user_type_id, max_length, precision,
       scale, collation_name, is_nullable, is_identity, formula IS NOT NULL AS is_computed,
       coalesce(default_id, 0) AS default_object_id
FROM sys.all_column_details;

CREATE VIEW sys.all_columns AS SELECT * FROM sys.columns;

CREATE VIEW sys.identity_columns AS
SELECT in_tempdb, object_id, name, column_id, is_identity, seed AS seed_value, increment AS increment_value,
       pg_sequence_last_value((kavrel.identity_of(kavrel.table_of(object_id))).counter) AS last_value
FROM sys.all_column_details WHERE is_identity AND object_type = 'U';

CREATE VIEW sys.computed_columns AS
SELECT in_tempdb, object_id, name, column_id, '(' || formula || ')' AS definition, true AS is_persisted
FROM sys.all_column_details WHERE formula IS NOT NULL;

CREATE VIEW sys.indexes AS
SELECT in_tempdb, parent AS object_id, name, (details ->> 'number')::int AS index_id,
       least((details ->> 'number')::int, 2) AS type,
       CASE details ->> 'number' WHEN '1' THEN 'CLUSTERED' ELSE 'NONCLUSTERED' END AS type_desc,
       details ? 'unique' AS is_unique, type = 'PK' AS is_primary_key, type = 'UQ' AS is_unique_constraint,
       source IS NOT NULL AS has_filter, source AS filter_definition, 1 AS data_space_id,
       coalesce((details ->> 'fillFactor')::int, 0) AS fill_factor,
       false AS is_padded, false AS is_disabled, false AS is_hypothetical, false AS ignore_dup_key,
       true AS allow_row_locks, true AS allow_page_locks, jsonb_array_length(details -> 'keyColumns') AS key_count
FROM sys.all_object_details WHERE type IN ('PK', 'UQ', 'IX');

CREATE VIEW sys.index_columns AS
SELECT in_tempdb, parent AS object_id, index_id, position AS index_column_id, column_id,
       CASE WHEN is_included THEN 0 ELSE position END AS key_ordinal, is_descending AS is_descending_key,
       is_included AS is_included_column
FROM sys.all_member_details WHERE index_id IS NOT NULL;

CREATE VIEW sys.databases AS
SELECT datname::text AS name, oid::int AS database_id, 150 AS compatibility_level, 'Turkish_CI_AS' AS collation_name,
       0 AS state, 'ONLINE' AS state_desc, 'SIMPLE' AS recovery_model_desc
FROM pg_database WHERE NOT datistemplate AND datname <> 'postgres';

-- A database is a folder, whose whole path only the private cluster tells. Sizes are in pages of 8 KB.
CREATE VIEW sys.database_files AS
SELECT 1 AS file_id, 0 AS type, 'ROWS' AS type_desc, 1 AS data_space_id, datname::text AS name,
       coalesce(current_setting('kavrel.data_folder', true), '') || 'base/' || oid AS physical_name,
       (pg_database_size(oid) / 8192)::int AS size, -1 AS max_size, 1 AS growth
FROM pg_database WHERE datname = current_database();

-- The compatibility views

CREATE VIEW sys.sysobjects AS
SELECT in_tempdb, name, object_id AS id, type AS xtype, 1::int2 AS uid, 0 AS status, parent_object_id AS parent_obj,
       create_date AS crdate, type, 0 AS category
FROM sys.objects;

CREATE VIEW sys.syscolumns AS
SELECT in_tempdb, name, object_id AS id, system_type_id AS xtype, system_type_id AS xusertype, max_length AS length,
       precision AS xprec, scale AS xscale, column_id AS colid, column_id AS colorder,
       coalesce(default_id, 0) AS cdefault, is_identity::int + 4 * (formula IS NOT NULL)::int AS colstat,
       8 * is_nullable::int + 128 * is_identity::int AS status, coalesce(characters, precision) AS prec, scale,
       (formula IS NOT NULL)::int AS iscomputed, is_nullable::int AS isnullable, collation_name AS collation
FROM sys.all_column_details;

CREATE VIEW sys.systypes AS
SELECT name, system_type_id AS xtype, user_type_id AS xusertype, max_length AS length, precision AS xprec,
       scale AS xscale, 0 AS status
FROM sys.types;

CREATE VIEW sys.sysindexes AS
SELECT in_tempdb, object_id AS id, name, index_id AS indid, key_count AS keycnt, 1 AS groupid,
       2 * is_unique::int + 16 * (index_id = 1)::int + 2048 * is_primary_key::int + 4096 * is_unique_constraint::int
           AS status,
       kavrel.row_count(object_id)::int AS rows, kavrel.row_count(object_id) AS rowcnt
FROM sys.indexes;

CREATE VIEW sys.sysindexkeys AS
SELECT in_tempdb, object_id AS id, index_id AS indid, column_id AS colid, key_ordinal AS keyno FROM sys.index_columns;

CREATE VIEW sys.syscomments AS
SELECT in_tempdb, id, 1 AS colid, false AS encrypted, source AS text
FROM sys.all_object_details WHERE source IS NOT NULL AND type <> 'IX';

CREATE VIEW sys.sysdatabases AS SELECT name, database_id AS dbid, compatibility_level AS cmptlevel FROM sys.databases;
CREATE VIEW sys.sysfilegroups AS SELECT data_space_id AS groupid, name AS groupname FROM sys.data_spaces;

CREATE VIEW sys.sysfiles AS
SELECT file_id AS fileid, data_space_id AS groupid, size, max_size AS maxsize, growth, 2 AS status, name,
       physical_name AS filename
FROM sys.database_files;

-- Not pg_stat_activity itself, which keeps showing one moment for the length of a transaction.
CREATE FUNCTION sys.activity() RETURNS SETOF pg_stat_activity LANGUAGE sql AS $$
    SELECT pg_stat_clear_snapshot();
    SELECT * FROM pg_stat_activity WHERE backend_type = 'client backend' OR backend_type IS NULL AND datid IS NOT NULL;
$$;

CREATE VIEW sys.sysprocesses AS
SELECT pid AS spid, coalesce((pg_blocking_pids(pid))[1], 0) AS blocked, datid::int AS dbid,
       date_trunc('second', backend_start)::timestamp AS login_time, query_start::timestamp(3) AS last_batch,
       (state LIKE 'idle in%')::int AS open_tran, CASE state WHEN 'active' THEN 'runnable' ELSE 'sleeping' END AS status,
       coalesce(client_hostname, host(client_addr), 'localhost') AS hostname, application_name AS program_name,
       usename::text AS loginame
FROM sys.activity();

CREATE VIEW sys.dm_exec_sessions AS
SELECT spid AS session_id, login_time, hostname AS host_name, program_name, loginame AS login_name, status,
       dbid AS database_id, true AS is_user_process
FROM sys.sysprocesses;

-- The leaf fragmentation of the B-tree indexes of the database's tables, in percent, as the extension pgstattuple
-- measures it; no rows while the database lacks the extension or the user may not call it. It reads every index.
CREATE FUNCTION sys.index_fragmentation_rows()
RETURNS TABLE (object_id int, table_name text, index_name text, page_count int8, row_count int8,
               avg_fragmentation_in_percent float8)
LANGUAGE plpgsql AS $$
DECLARE
    home text := (SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace
                  WHERE e.extname = 'pgstattuple');
BEGIN
    IF home IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY EXECUTE format(
        'SELECT o.id, o.name::text, split_part(i.relname, ''#'', 1), s.leaf_pages, kavrel.row_count(o.id), s.leaf_fragmentation
         FROM kavrel.objects o
         JOIN pg_index x ON x.indrelid = kavrel.table_of(o.id) AND x.indisvalid
         JOIN pg_class i ON i.oid = x.indexrelid AND i.relpersistence = ''p''
         JOIN pg_am a ON a.oid = i.relam AND a.amname = ''btree''
         CROSS JOIN LATERAL %I.pgstatindex(i.oid) s
         WHERE o.type = ''U'' AND NOT o.in_tempdb AND o.session IS NULL AND s.leaf_pages > 0
          AND s.leaf_fragmentation <> ''NaN''', home);
EXCEPTION WHEN insufficient_privilege OR undefined_function THEN
    RETURN;
END $$;

CREATE VIEW sys.index_fragmentation AS SELECT * FROM sys.index_fragmentation_rows();

-- INFORMATION_SCHEMA

CREATE VIEW sys.information_schema_tables AS
SELECT in_tempdb, current_database()::text AS table_catalog, 'dbo' AS table_schema, name AS table_name,
       CASE type WHEN 'U' THEN 'BASE TABLE' ELSE 'VIEW' END AS table_type
FROM sys.objects WHERE type IN ('U', 'V');

CREATE VIEW sys.information_schema_views AS
SELECT in_tempdb, current_database()::text AS table_catalog, 'dbo' AS table_schema, name AS table_name,
       source AS view_definition
FROM sys.all_object_details WHERE type = 'V';

CREATE VIEW sys.information_schema_columns AS
SELECT in_tempdb, current_database()::text AS table_catalog, 'dbo' AS table_schema, object_name AS table_name,
       name AS column_name, column_id AS ordinal_position,
       (SELECT '(' || source || ')' FROM kavrel.objects WHERE id = default_id) AS column_default,
       CASE WHEN is_nullable THEN 'YES' ELSE 'NO' END AS is_nullable, type_name AS data_type,
       characters AS character_maximum_length,
       CASE WHEN type_name ~ 'int$|decimal|money|real|float' THEN precision END AS numeric_precision,
       CASE WHEN type_name ~ 'int$|decimal|money' THEN scale END AS numeric_scale, collation_name
FROM sys.all_column_details WHERE object_type IN ('U', 'V');

CREATE VIEW sys.information_schema_routines AS
SELECT in_tempdb, 'dbo' AS specific_schema, name AS specific_name, 'dbo' AS routine_schema, name AS routine_name,
       CASE type WHEN 'P' THEN 'PROCEDURE' ELSE 'FUNCTION' END AS routine_type, source AS routine_definition
FROM sys.all_object_details WHERE type IN ('P', 'FN', 'IF', 'TF');

CREATE VIEW sys.information_schema_table_constraints AS
SELECT c.in_tempdb, 'dbo' AS constraint_schema, c.name AS constraint_name, 'dbo' AS table_schema, t.name AS table_name,
       CASE c.type WHEN 'PK' THEN 'PRIMARY KEY' WHEN 'UQ' THEN 'UNIQUE' WHEN 'F' THEN 'FOREIGN KEY' ELSE 'CHECK' END
           AS constraint_type
FROM sys.all_object_details c JOIN kavrel.objects t ON t.id = c.parent WHERE c.type IN ('PK', 'UQ', 'F', 'C');

CREATE VIEW sys.information_schema_key_column_usage AS
SELECT m.in_tempdb, 'dbo' AS constraint_schema, m.name AS constraint_name, 'dbo' AS table_schema, t.name AS table_name,
       m.column_name, m.position AS ordinal_position
FROM sys.all_member_details m JOIN kavrel.objects t ON t.id = m.parent WHERE m.type IN ('PK', 'UQ', 'F');

CREATE VIEW sys.information_schema_constraint_column_usage AS SELECT * FROM sys.information_schema_key_column_usage;
