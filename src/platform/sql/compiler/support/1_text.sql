CREATE SCHEMA IF NOT EXISTS tsql;

CREATE COLLATION IF NOT EXISTS tsql.turkish (provider = icu, locale = 'tr-u-ks-level2', deterministic = false);
-- What an explicit COLLATE can ask for. The first also gives UPPER and LOWER their Turkish rules.
CREATE COLLATION IF NOT EXISTS tsql.exact (provider = icu, locale = 'tr');
CREATE COLLATION IF NOT EXISTS tsql.latin (provider = icu, locale = 'en-u-ks-level2', deterministic = false);
CREATE COLLATION IF NOT EXISTS tsql.unaccented (provider = icu, locale = 'en-u-ks-level1', deterministic = false);

CREATE OR REPLACE FUNCTION tsql.fail(number int, message text) RETURNS void LANGUAGE plpgsql PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION '%', message USING DETAIL = number::text;
END $$;

CREATE OR REPLACE FUNCTION tsql.upper(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN upper($1 COLLATE tsql.exact);

CREATE OR REPLACE FUNCTION tsql.lower(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN lower($1 COLLATE tsql.exact);

-- The form in which a collation searches a text. Each letter keeps its place.
CREATE OR REPLACE FUNCTION tsql.fold_turkish(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN tsql.lower($1);

CREATE OR REPLACE FUNCTION tsql.fold_exact(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN $1;

CREATE OR REPLACE FUNCTION tsql.fold_latin(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN tsql.lower(replace($1, 'I', 'i'));

CREATE OR REPLACE FUNCTION tsql.fold_unaccented(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN translate(tsql.lower($1), 'çğıöşüâîûáàäéèêëíóôúñ', 'cgiosuaiuaaaeeeeiooun');

-- The members of a [class], for a regular expression. A range of letters follows the Turkish alphabet.
CREATE OR REPLACE FUNCTION tsql.class_members(class text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    alphabet CONSTANT text := 'aâbcçdefgğhıiîjklmnoöpqrsştuûüvwxyz';
    members text := '';
    low text;
    high text;
BEGIN
    WHILE class <> '' LOOP
        low := left(class, 1);
        high := CASE WHEN length(class) >= 3 AND substr(class, 2, 1) = '-' THEN substr(class, 3, 1) END;
        class := substr(class, CASE WHEN high IS NULL THEN 2 ELSE 4 END);
        high := coalesce(high, low);
        IF strpos(alphabet, low) > 0 AND strpos(alphabet, high) > 0 THEN
            members := members || substr(left(alphabet, strpos(alphabet, high)), strpos(alphabet, low));
        ELSIF ascii(low) <= ascii(high) THEN
            members := members || '\U' || lpad(to_hex(ascii(low)), 8, '0') || '-\U' || lpad(to_hex(ascii(high)), 8, '0');
        END IF;
    END LOOP;
    RETURN members;
END $$;

-- A LIKE pattern as the body of a regular expression.
CREATE OR REPLACE FUNCTION tsql.like_regex(pattern text, escape_mark text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    nothing CONSTANT text := '(?!)';
    regex text := '';
    c text;
    class text;
    negated boolean;
BEGIN
    WHILE pattern <> '' LOOP
        c := left(pattern, 1);
        pattern := substr(pattern, 2);
        IF c = escape_mark THEN
            regex := regex || CASE pattern WHEN '' THEN nothing ELSE '\U' || lpad(to_hex(ascii(pattern)), 8, '0') END;
            pattern := substr(pattern, 2);
        ELSIF c = '[' THEN
            IF strpos(pattern, ']') = 0 THEN
                RETURN nothing;
            END IF;
            class := split_part(pattern, ']', 1);
            pattern := substr(pattern, length(class) + 2);
            negated := length(class) > 1 AND left(class, 1) = '^';
            class := tsql.class_members(substr(class, 1 + negated::int));
            regex := regex || CASE WHEN class = '' THEN nothing WHEN negated THEN '[^' || class || ']' ELSE '[' || class || ']' END;
        ELSE
            regex := regex || CASE WHEN c = '%' THEN '.*' WHEN c = '_' THEN '.'
                                   WHEN strpos('\.^$*+?(){}|]', c) > 0 THEN '\' || c ELSE c END;
        END IF;
    END LOOP;
    RETURN regex;
END $$;

-- LIKE over folded texts. Blanks at the end of the value do not count; most patterns need no regular expression.
CREATE OR REPLACE FUNCTION tsql.matches(value text, pattern text, escape_mark text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE COST 10 AS $$
BEGIN
    IF escape_mark = '' AND strpos(pattern, '[') = 0 AND right(value, 1) <> ' ' THEN
        RETURN value LIKE pattern ESCAPE '';
    END IF;
    RETURN value ~ ('^' || tsql.like_regex(pattern, escape_mark) || ' *$');
END $$;

-- The letters that every match of a pattern starts with, which lets an index find the candidates.
CREATE OR REPLACE FUNCTION tsql.like_prefix(pattern text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN split_part(translate(pattern, '_[', '%%'), '%', 1);

CREATE OR REPLACE FUNCTION tsql.patindex(pattern text, value text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN regexp_instr(value, CASE WHEN left(pattern, 1) = '%' THEN '' ELSE '^' END
                           || tsql.like_regex(ltrim(pattern, '%'), '') || ' *$');

CREATE OR REPLACE FUNCTION tsql.charindex(sought text, value text, start int) RETURNS int
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    skipped int := greatest(start, 1) - 1;
    place int := strpos(substr(value, skipped + 1), sought);
BEGIN
    RETURN CASE WHEN sought = '' OR place = 0 THEN 0 ELSE place + skipped END;
END $$;

-- Searches the folded texts, and keeps the rest of the value as it is written.
CREATE OR REPLACE FUNCTION tsql.replace(value text, sought text, replacement text, collation_name text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    folded text;
    result text := '';
    place int;
BEGIN
    IF collation_name = 'exact' OR tsql.lower(sought) = tsql.upper(sought) THEN
        RETURN replace(value, sought, replacement);
    ELSIF collation_name = 'turkish' THEN
        folded := tsql.fold_turkish(value);
        sought := tsql.fold_turkish(sought);
    ELSIF collation_name = 'latin' THEN
        folded := tsql.fold_latin(value);
        sought := tsql.fold_latin(sought);
    ELSE
        folded := tsql.fold_unaccented(value);
        sought := tsql.fold_unaccented(sought);
    END IF;
    LOOP
        place := strpos(folded, sought);
        EXIT WHEN place = 0;
        result := result || left(value, place - 1) || replacement;
        value := substr(value, place + length(sought));
        folded := substr(folded, place + length(sought));
    END LOOP;
    RETURN result || value;
END $$;

CREATE OR REPLACE FUNCTION tsql.checked_length(length int) RETURNS int LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF length < 0 THEN
        PERFORM tsql.fail(537, 'Invalid length parameter passed to the LEFT, RIGHT or SUBSTRING function.');
    END IF;
    RETURN length;
END $$;

CREATE OR REPLACE FUNCTION tsql.too_long(function_name text, characters bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM tsql.fail(40514, format('%s would make a text of %s characters, beyond the 1 GB that a text can hold.', function_name, characters));
    RETURN NULL;
END $$;

-- `most` characters at most, or -1 for a MAX.
CREATE OR REPLACE FUNCTION tsql.replicate(value text, times int, most int) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN times IS NULL OR times < 0 THEN NULL
            WHEN most >= 0 THEN left(repeat(value, least(times, most / greatest(length(value), 1) + 1)), most)
            WHEN octet_length(value)::bigint * times < 1073741800 THEN repeat(value, times)
            ELSE tsql.too_long('REPLICATE', length(value)::bigint * times) END;

CREATE OR REPLACE FUNCTION tsql.stuff(value text, start int, count int, inserted text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RETURN CASE WHEN start BETWEEN 1 AND length(value) AND count >= 0
                THEN overlay(value PLACING coalesce(inserted, '') FROM start FOR least(count, length(value))) END;
END $$;

CREATE OR REPLACE FUNCTION tsql.stuff(value bytea, start int, count int, inserted bytea) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN start BETWEEN 1 AND length(value) AND count >= 0
            THEN overlay(value PLACING coalesce(inserted, ''::bytea) FROM start FOR least(count, length(value))) END;

CREATE OR REPLACE FUNCTION tsql.quotename(value text, mark text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN length(value) > 128 THEN NULL
            WHEN mark IN ('[', ']') THEN '[' || replace(value, ']', ']]') || ']'
            WHEN mark IN ('(', ')') THEN '(' || replace(value, ')', '))') || ')'
            WHEN mark IN ('''', '"') THEN mark || replace(value, mark, mark || mark) || mark END;

CREATE OR REPLACE FUNCTION tsql.xml_text(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN replace(replace(replace(replace($1, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), chr(13), '&#x0D;');

-- CHAR, ASCII and VARCHAR as bytes use the Turkish code page; NVARCHAR as bytes is UTF-16.
CREATE OR REPLACE FUNCTION tsql.char_of(code int) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE WHEN code = 0 THEN '' WHEN code BETWEEN 1 AND 255 THEN convert_from(set_byte('\x00', 0, code), 'WIN1254') END;

CREATE OR REPLACE FUNCTION tsql.from_code_page(value bytea) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
RETURN convert_from(rtrim(value, '\x00'::bytea), 'WIN1254');

-- Half of a pair of UTF-16 units has no character of its own, which a text in UTF-8 could hold.
CREATE OR REPLACE FUNCTION tsql.lone_surrogate(code int) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM tsql.fail(40514, format('NCHAR(%s) is half of a surrogate pair, which a text cannot hold alone.', code));
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION tsql.nchar_of(code int) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN code = 0 THEN '' WHEN code BETWEEN 55296 AND 57343 THEN tsql.lone_surrogate(code)
            WHEN code BETWEEN 1 AND 1114111 THEN chr(code) END;

CREATE OR REPLACE FUNCTION tsql.ascii_of(value text) RETURNS int LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    RETURN CASE WHEN value = '' THEN NULL
                WHEN ascii(value) < 256 OR strpos('ĞğİıŞş€', left(value, 1)) > 0
                THEN get_byte(convert_to(translate(left(value, 1), 'ÐðÝýÞþ', '??????'), 'WIN1254'), 0)
                ELSE ascii('?') END;
END $$;

CREATE OR REPLACE FUNCTION tsql.to_utf16(value text) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN (SELECT coalesce(string_agg(set_byte(set_byte('\x0000', 0, unit & 255), 1, unit >> 8), '' ORDER BY place, half), '')
        FROM unnest(string_to_array(value, NULL)) WITH ORDINALITY AS letters(letter, place),
             unnest(CASE WHEN ascii(letter) < 65536 THEN ARRAY[ascii(letter)]
                         ELSE ARRAY[55232 + (ascii(letter) >> 10), 56320 + (ascii(letter) & 1023)] END)
             WITH ORDINALITY AS units(unit, half));

CREATE OR REPLACE FUNCTION tsql.from_utf16(value bytea) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN (SELECT unistr(coalesce(string_agg('\' || lpad(to_hex(unit), 4, '0'), '' ORDER BY place), ''))
        FROM generate_series(0, length(value) - 2, 2) AS place,
             LATERAL (SELECT get_byte(value, place) + 256 * get_byte(value, place + 1)) AS units(unit)
        WHERE unit <> 0);

CREATE OR REPLACE FUNCTION tsql.to_uuid(value text, lenient boolean) RETURNS uuid
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    digits text := substring(value FROM '^\{?([0-9A-Fa-f]{8}(?:-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12})');
BEGIN
    IF digits IS NULL AND NOT lenient THEN
        PERFORM tsql.fail(8169, 'Conversion failed when converting from a character string to uniqueidentifier.');
    END IF;
    RETURN digits::uuid;
END $$;

CREATE OR REPLACE FUNCTION tsql.fit_bytes(value bytea, size int) RETURNS bytea LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF length(value) > size THEN
        RAISE string_data_right_truncation USING MESSAGE = 'String or binary data would be truncated.';
    END IF;
    RETURN value;
END $$;
