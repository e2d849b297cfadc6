-- Each workstation keeps the rows of these definitions once it has read them, and drops them when the server
-- announces that a transaction has changed them.

CREATE TRIGGER TR_ISLEMLER_ANNOUNCE ON ISLEMLER AFTER INSERT, UPDATE, DELETE AS
    EXEC sp_announce_change
GO

CREATE TRIGGER TR_DESCFORMULA_ANNOUNCE ON DESCFORMULA AFTER INSERT, UPDATE, DELETE AS
    EXEC sp_announce_change
GO

CREATE TRIGGER TR_DESCFORMULAITEM_ANNOUNCE ON DESCFORMULAITEM AFTER INSERT, UPDATE, DELETE AS
    EXEC sp_announce_change
