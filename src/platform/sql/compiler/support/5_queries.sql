-- A recursive common table expression that would make a row below the last level that its statement allows.
CREATE OR REPLACE FUNCTION tsql.recursion_exhausted(most int) RETURNS int LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
    PERFORM tsql.fail(530, format('The statement terminated. The maximum recursion %s has been exhausted before '
                                  'statement completion.', most));
    RETURN NULL;
END $$;
