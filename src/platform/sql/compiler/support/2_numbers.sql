-- The readers take `lenient` for TRY_CAST, which answers NULL in place of an error.

CREATE OR REPLACE FUNCTION tsql.to_integer(value text, type_name text, lenient boolean) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF value ~ '^ *[-+]?0*[0-9]{1,19} *$' AND value::numeric BETWEEN -9223372036854775808 AND 9223372036854775807 THEN
        RETURN value::int8;
    ELSIF value ~ '^ *[-+]? *$' THEN
        RETURN 0;
    ELSIF type_name = 'bit' AND lower(btrim(value) COLLATE "C") IN ('true', 'false') THEN
        RETURN value::boolean::int;
    ELSIF NOT lenient THEN
        PERFORM tsql.fail(245, format('Conversion failed when converting the varchar value ''%s'' to data type %s.',
                                      value, type_name));
    END IF;
    RETURN NULL;
END $$;

-- The same reading, where the text is a plain whole number of up to 18 digits, by the server's own conversion; any
-- other text, and a null, goes to tsql.to_integer. Not strict, so that the server puts the expression in place of the
-- call when the text is a column or a parameter, and a statement does not start the procedure for each value.
CREATE OR REPLACE FUNCTION tsql.integer_of(value text, type_name text, lenient boolean) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN value ~ '^ *[-+]?0*[0-9]{1,18} *$' THEN value::int8 ELSE tsql.to_integer(value, type_name, lenient) END;

CREATE OR REPLACE FUNCTION tsql.to_number(value text, type_name text, lenient boolean) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    value := btrim(CASE WHEN type_name LIKE '%money' THEN translate(value, ',$', '') ELSE value END);
    IF value = '' AND type_name <> 'decimal' THEN
        RETURN 0;
    ELSIF value ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)$'
          OR type_name IN ('float', 'real') AND value ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)[eE][-+]?[0-9]{1,3}$' THEN
        RETURN value::numeric;
    ELSIF NOT lenient THEN
        PERFORM tsql.fail(8114, format('Error converting data type varchar to %s: ''%s''.', type_name, value));
    END IF;
    RETURN NULL;
END $$;

-- Whether the text converts to some number. A sign or a currency symbol that MONEY takes, or both in either order,
-- may stand alone.
CREATE OR REPLACE FUNCTION tsql.isnumeric(value text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(value ~ '^\s*([-+.,]|[$¢£¤¥৲৳฿៛₠-₱﷼﹩＄￠￡￥￦][-+]?|[-+][$¢£¤¥৲৳฿៛₠-₱﷼﹩＄￠￡￥￦]|([$¢£¤¥৲৳฿៛₠-₱﷼﹩＄￠￡￥￦][-+]?|[-+][$¢£¤¥৲৳฿៛₠-₱﷼﹩＄￠￡￥￦]?)?([0-9][0-9,]*\.?[0-9]*|\.[0-9]+)([eEdD][-+]?[0-9]{1,3})?)\s*$', false)::int;

CREATE OR REPLACE FUNCTION tsql.within(value numeric, low numeric, high numeric, lenient boolean) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF value BETWEEN low AND high THEN
        RETURN value;
    ELSIF NOT lenient THEN
        PERFORM tsql.fail(220, format('Arithmetic overflow error, value = %s.', value));
    END IF;
    RETURN NULL;
END $$;

-- A number is never cut to fit a text: a whole number becomes a star, any other is an error.
CREATE OR REPLACE FUNCTION tsql.fit_number(digits text, size int, starred boolean, lenient boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF length(digits) <= size THEN
        RETURN digits;
    ELSIF starred THEN
        RETURN '*';
    ELSIF NOT lenient THEN
        PERFORM tsql.fail(8115, format('Arithmetic overflow error converting %s to a text of %s characters.', digits, size));
    END IF;
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION tsql.grouped(value numeric) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN regexp_replace(value::text, '(?<![.][0-9]*)([0-9])(?=([0-9]{3})+([.]|$))', '\1,', 'g');

CREATE OR REPLACE FUNCTION tsql.money_text(value numeric, style int) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE style WHEN 0 THEN round(value, 2)::text WHEN 1 THEN tsql.grouped(round(value, 2)) ELSE round(value, 4)::text END;

-- Style 0 has six significant digits, and an exponent only where they do not suffice.
CREATE OR REPLACE FUNCTION tsql.float_text(value float8, style int) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    decimals int := CASE style WHEN 0 THEN 5 WHEN 1 THEN 7 WHEN 3 THEN 16 ELSE 15 END;
    scientific text := btrim(to_char(value, '9.' || repeat('9', decimals) || 'EEEE'));
    mantissa text := split_part(scientific, 'e', 1);
    exponent int := split_part(scientific, 'e', 2);
BEGIN
    IF style = 128 THEN
        RETURN trim_scale(value::numeric);
    ELSIF style = 0 AND exponent BETWEEN -4 AND 5 THEN
        RETURN trim_scale(scientific::numeric);
    END IF;
    RETURN CASE style WHEN 0 THEN trim_scale(mantissa::numeric)::text ELSE mantissa END
           || CASE WHEN exponent < 0 THEN 'e-' ELSE 'e+' END || lpad(abs(exponent)::text, 3, '0');
END $$;

CREATE OR REPLACE FUNCTION tsql.str(value float8, size int, decimals int) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    room int := size - length(trunc(value::numeric)::text) - 1;
    digits text := round(value::numeric, greatest(least(decimals, room, 16), 0));
BEGIN
    RETURN CASE WHEN size NOT BETWEEN 1 AND 8000 THEN NULL
                WHEN length(digits) > size THEN repeat('*', size) ELSE lpad(digits, size) END;
END $$;

-- FORMAT: N2, F2, D5, P1, or a picture of # 0 , and a point.
CREATE OR REPLACE FUNCTION tsql.format_number(value numeric, picture text, culture text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    turkish boolean := culture ~* '^tr';
    standard text[] := regexp_match(upper(picture COLLATE "C"), '^([NFDPC])([0-9]{0,2})$');
    custom text[] := regexp_match(picture, '^([^#0]*)([#0,]+)(?:\.([#0]*))?([^#0]*)$');
    places int := coalesce(nullif(standard[2], '')::int, CASE standard[1] WHEN 'D' THEN 0 ELSE 2 END);
    digits text;
BEGIN
    IF standard IS NOT NULL THEN
        RETURN tsql.format_number(value, CASE standard[1]
            WHEN 'D' THEN repeat('0', greatest(places, 1))
            WHEN 'F' THEN '0.' || repeat('0', places)
            WHEN 'N' THEN '#,0.' || repeat('0', places)
            WHEN 'C' THEN CASE WHEN turkish THEN '₺' ELSE '$' END || '#,0.' || repeat('0', places)
            ELSE CASE WHEN turkish THEN '%#,0.' || repeat('0', places) ELSE '#,0.' || repeat('0', places) || '%' END
        END, culture);
    ELSIF custom IS NULL THEN
        PERFORM tsql.fail(40514, format('The number format ''%s'' is not supported.', picture));
    END IF;
    value := trim_scale(round(value * CASE WHEN strpos(picture, '%') > 0 THEN 100 ELSE 1 END, coalesce(length(custom[3]), 0)));
    value := round(value, greatest(scale(value), coalesce(length(rtrim(custom[3], '#')), 0)));
    digits := ltrim(CASE WHEN strpos(custom[2], ',') > 0 THEN tsql.grouped(abs(value)) ELSE abs(value)::text END, '0');
    digits := repeat('0', length(translate(custom[2], '#,', '')) - length(split_part(digits, '.', 1))) || digits;
    RETURN CASE WHEN value < 0 THEN '-' ELSE '' END || custom[1]
           || CASE WHEN turkish THEN translate(digits, '.,', ',.') ELSE digits END || custom[4];
END $$;

-- An identity that a statement of the session drew itself. @@IDENTITY reads what a trigger drew after it.
-- In SQL, so that the planner puts its body in place of the call.
CREATE OR REPLACE FUNCTION tsql.own_identity(value anyelement) RETURNS anyelement LANGUAGE sql VOLATILE AS $$
    SELECT CASE WHEN set_config('tsql.identity', '', false) = '' THEN value END
$$;

-- TOP of a NULL. Volatile, so that it is called only when the count is NULL.
CREATE OR REPLACE FUNCTION tsql.missing_row_count() RETURNS bigint LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM tsql.fail(1060, 'The number of rows provided for a TOP or FETCH clauses row count parameter must be an integer.');
    RETURN NULL;
END $$;
