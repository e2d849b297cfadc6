-- Year, month and day of a date text, or NULL. Four digits in front mean ISO order. Otherwise the style
-- decides, whatever the separator. Without a style, points put the day first; other separators follow
-- SET DATEFORMAT, which starts as month first. This counts as immutable so that constant dates are read once,
-- which is why SET DATEFORMAT discards the session's plans.
CREATE OR REPLACE FUNCTION tsql.date_parts(value text, style int) RETURNS int[]
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    months CONSTANT text[] := '{jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec}';
    p text[] := regexp_match(value, '^([0-9]{1,4}) *([-./]) *([0-9]{1,2}) *[-./] *([0-9]{1,4})$');
BEGIN
    IF value = '' THEN
        RETURN '{1900,1,1}';
    ELSIF p IS NOT NULL THEN
        IF style = 0 THEN
            style := CASE current_setting('tsql.dateformat', true) WHEN 'DMY' THEN 3 WHEN 'YMD' THEN 11 ELSE 0 END;
        END IF;
        p := CASE WHEN length(p[1]) = 4 OR style IN (2, 11, 12) AND length(p[4]) <= 2 THEN ARRAY[p[1], p[3], p[4]]
                  WHEN style % 100 IN (1, 10, 22) THEN ARRAY[p[4], p[1], p[3]]
                  WHEN style % 100 IN (3, 4, 5) OR p[2] = '.' THEN ARRAY[p[4], p[3], p[1]]
                  ELSE ARRAY[p[4], p[1], p[3]] END;
    ELSIF value ~ '^([0-9]{6}|[0-9]{8})$' THEN
        p := ARRAY[left(value, -4), left(right(value, 4), 2), right(value, 2)];
    ELSIF value ~ '^[0-9]{4}$' THEN
        p := ARRAY[value, '1', '1'];
    ELSE
        p := regexp_match(lower(value COLLATE "C"), '^([0-9]{1,2})?[- ]*([a-z]{3})[a-z]*[- ]*(?:([0-9]{1,2})[, ]+)?([0-9]{2,4})$');
        p := ARRAY[p[4], array_position(months, p[2])::text, coalesce(p[1], p[3], '1')];
    END IF;
    RETURN ARRAY[p[1]::int + CASE WHEN length(p[1]) > 2 THEN 0 WHEN p[1]::int < 50 THEN 2000 ELSE 1900 END,
                 p[2]::int, p[3]::int];
END $$;

-- The time of day may follow the date, as "14:07:09.120", "2:07PM" or "2 PM", and a time-zone offset the time, which
-- is left out, as SQL Server does for the types without one.
CREATE OR REPLACE FUNCTION tsql.to_datetime(value text, style int, lenient boolean) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    clock CONSTANT text := '(?:^| +|T)([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:([.:])([0-9]{1,9}))?)? *([AaPp][Mm])? *(?:Z|[-+][0-9]{1,2}:[0-9]{2})? *$';
    hour_only CONSTANT text := '(?:^| +)([0-9]{1,2}) *([AaPp][Mm]) *$';
    t text[] := regexp_match(value, clock);
    h text[] := CASE WHEN t IS NULL THEN regexp_match(value, hour_only) END;
    d int[] := tsql.date_parts(btrim(CASE WHEN t IS NOT NULL THEN regexp_replace(value, clock, '')
                                          WHEN h IS NOT NULL THEN regexp_replace(value, hour_only, '')
                                          ELSE value END), style);
    hours int := coalesce(t[1]::int, h[1]::int, 0);
    minutes int := coalesce(t[2]::int, 0);
    seconds float8 := coalesce(t[3]::int, 0);
    result timestamp;
BEGIN
    IF d[1] >= 1 AND d[2] BETWEEN 1 AND 12 AND d[3] >= 1 AND hours < 24 AND minutes < 60 AND seconds < 60 THEN
        hours := CASE lower(coalesce(t[6], h[2])) WHEN 'am' THEN hours % 12 WHEN 'pm' THEN hours % 12 + 12 ELSE hours END;
        seconds := seconds + CASE t[4] WHEN '.' THEN round(('0.' || t[5])::numeric, 6) WHEN ':' THEN t[5]::int / 1000.0 ELSE 0 END;
        result := make_date(d[1], d[2], 1) + (d[3] - 1);
        IF extract(month FROM result) = d[2] THEN
            RETURN result + make_interval(hours => hours, mins => minutes, secs => seconds);
        END IF;
    END IF;
    IF lenient THEN
        RETURN NULL;
    ELSIF d[1] + d[2] + d[3] IS NULL THEN
        PERFORM tsql.fail(241, format('Conversion failed when converting date and/or time from character string ''%s''.', value));
    END IF;
    PERFORM tsql.fail(242, format('The conversion of ''%s'' to a datetime data type resulted in an out-of-range value.', value));
END $$;

-- PostgreSQL keeps six decimals of a second, so a text that a type of seven would keep more of is refused.
CREATE OR REPLACE FUNCTION tsql.six_decimals(value text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF value ~ ':[0-9]{1,2}\.[0-9]{6}[0-9]*[1-9]' THEN
        PERFORM tsql.fail(40514, format('A seventh decimal of a second (''%s'') is not supported.', value));
    END IF;
    RETURN value;
END $$;

-- A DATETIME counts in ticks of 1/300 second, which it shows rounded to the millisecond: .000, .003, .007.
CREATE OR REPLACE FUNCTION tsql.ticks_of(value timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN date_trunc('second', value)
       + round(round((extract(microseconds FROM value) % 1000000) * 0.0003) / 0.3) * INTERVAL '1 millisecond';

-- It takes the value that overflows, as date_overflow does: with the type alone it would be a constant, which the
-- planner evaluates, and fails, wherever it puts to_classic in place of its call.
CREATE OR REPLACE FUNCTION tsql.classic_overflow(from_type text, value timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM tsql.fail(242, format('The conversion of a %s data type to a datetime data type resulted in an out-of-range value.', from_type));
    RETURN NULL;
END $$;

-- A value as a DATETIME, whose years start at 1753.
CREATE OR REPLACE FUNCTION tsql.to_classic(value timestamp, from_type text, lenient boolean) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN value >= '1753-01-01' THEN tsql.ticks_of(value)
            WHEN value < '1753-01-01' AND NOT lenient THEN tsql.classic_overflow(from_type, value) END;

-- A sum of DATEADD beyond the type's years (1 to 9999, from 1753 for a DATETIME) is an overflow, not a date that no
-- reader understands.
-- The check is written in SQL so that the planner puts it in place of the call.
CREATE OR REPLACE FUNCTION tsql.date_overflow(value timestamp, type_name text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM tsql.fail(517, format('Adding a value to a ''%s'' column caused an overflow.', type_name));
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION tsql.date_sum(value timestamp, type_name text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN value >= CASE type_name WHEN 'datetime' THEN '1753-01-01'::timestamp WHEN 'smalldatetime' THEN '1900-01-01'
                                         ELSE '0001-01-01' END
                 AND value < CASE type_name WHEN 'smalldatetime' THEN '2079-06-07'::timestamp ELSE '10000-01-01' END
            THEN value ELSE tsql.date_overflow(value, type_name) END;

-- DATEDIFF of a number of parts that its type cannot hold.
CREATE OR REPLACE FUNCTION tsql.date_difference(difference numeric, type_name text) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    most numeric := CASE type_name WHEN 'int4' THEN 2147483647 ELSE 9223372036854775807 END;
BEGIN
    IF difference BETWEEN -most - 1 AND most THEN
        RETURN difference;
    END IF;
    PERFORM tsql.fail(535, 'The datediff function resulted in an overflow. The number of dateparts separating two '
                           'date/time instances is too large. Try to use datediff with a less precise datepart.');
    RETURN NULL;
END $$;

-- Takes the value and the count, as date_overflow takes the sum, so that it is a constant only where both are, and
-- the planner then knows whether they overflow.
CREATE OR REPLACE FUNCTION tsql.date_add_overflow(value timestamp, count float8, type_name text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    RETURN tsql.date_overflow(value, type_name);
END $$;

-- DATEADD: `count` times `step`, which is about `seconds` long. A sum that would leave the years that the server
-- counts is an overflow before it is added: none lies within two years of 1 and 9999 by its seconds but by its steps.
CREATE OR REPLACE FUNCTION tsql.date_add(value timestamp, count float8, step interval, seconds float8, type_name text)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN extract(epoch FROM value)::float8 + count * seconds
                 BETWEEN extract(epoch FROM TIMESTAMP '0001-01-01')::float8 - 2 * 31556952
                     AND extract(epoch FROM TIMESTAMP '10000-01-01')::float8 + 2 * 31556952
            THEN tsql.date_sum(value + count * step, type_name) ELSE tsql.date_add_overflow(value, count, type_name) END;

CREATE OR REPLACE FUNCTION tsql.date_picture(style int) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    year_digits text := CASE WHEN style < 100 THEN 'YY' ELSE 'YYYY' END;
    picture text := CASE style % 100
        WHEN 0 THEN 'Mon DD YYYY HH12:MIAM'
        WHEN 1 THEN 'MM/DD/' || year_digits
        WHEN 2 THEN year_digits || '.MM.DD'
        WHEN 3 THEN 'DD/MM/' || year_digits
        WHEN 4 THEN 'DD.MM.' || year_digits
        WHEN 5 THEN 'DD-MM-' || year_digits
        WHEN 6 THEN 'DD Mon ' || year_digits
        WHEN 7 THEN 'Mon DD, ' || year_digits
        WHEN 8 THEN 'HH24:MI:SS'
        WHEN 9 THEN 'Mon DD YYYY HH12:MI:SS:MSAM'
        WHEN 10 THEN 'MM-DD-' || year_digits
        WHEN 11 THEN year_digits || '/MM/DD'
        WHEN 12 THEN year_digits || 'MMDD'
        WHEN 13 THEN 'DD Mon YYYY HH24:MI:SS:MS'
        WHEN 14 THEN 'HH24:MI:SS:MS'
        WHEN 20 THEN 'YYYY-MM-DD HH24:MI:SS'
        WHEN 21 THEN 'YYYY-MM-DD HH24:MI:SS.MS'
        WHEN 22 THEN 'MM/DD/YY HH12:MI:SS AM'
        WHEN 23 THEN 'YYYY-MM-DD'
        WHEN 24 THEN 'HH24:MI:SS'
        WHEN 25 THEN 'YYYY-MM-DD HH24:MI:SS.MS'
        WHEN 26 THEN 'YYYY-MM-DD"T"HH24:MI:SS.MS'
        WHEN 27 THEN 'YYYY-MM-DD"T"HH24:MI:SS.MS' END;
BEGIN
    IF picture IS NULL THEN
        PERFORM tsql.fail(281, format('%s is not a valid style number when converting from datetime to a character string.', style));
    END IF;
    RETURN picture;
END $$;

-- CONVERT of a date or time to text. A DATE leaves the style's time out, and a TIME its date. A TIME or DATETIME2
-- shows `digits` decimals of its seconds; the others pass -1.
CREATE OR REPLACE FUNCTION tsql.date_text(value timestamp, style int, type_name text, digits int) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    picture text := tsql.date_picture(style);
    result text;
BEGIN
    IF type_name = 'date' THEN
        picture := regexp_replace(picture, '( |"T")HH.*', '');
    ELSIF type_name = 'time' THEN
        picture := coalesce(substring(picture FROM 'HH.*'), picture);
    END IF;
    IF digits >= 0 THEN
        picture := replace(picture, '.MS', '.US"0"');
    END IF;
    result := to_char(value, picture);
    IF digits >= 0 AND digits < 7 THEN
        result := regexp_replace(result, '(:[0-9]{2})\.([0-9]{' || digits || '})[0-9]*', CASE WHEN digits = 0 THEN '\1' ELSE '\1.\2' END);
    END IF;
    RETURN CASE WHEN style % 100 IN (0, 9, 22) THEN regexp_replace(result, '(^| )0(?=[0-9][ :])', '\1 ', 'g')
                WHEN style % 100 IN (26, 27) THEN regexp_replace(result, '\.0+$', '') ELSE result END;
END $$;

-- Week 1 holds 1 January; a week starts on the day that @@DATEFIRST names.
CREATE OR REPLACE FUNCTION tsql.week_of(value timestamp, first_day int) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (extract(doy FROM value)::int - 1 + (extract(isodow FROM date_trunc('year', value))::int + 7 - first_day) % 7) / 7 + 1;

CREATE OR REPLACE FUNCTION tsql.month_number(value timestamp) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (date_part('year', value) * 12 + date_part('month', value) - 1)::int;

-- What SET LANGUAGE chose.
CREATE OR REPLACE FUNCTION tsql.culture() RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE current_setting('tsql.language', true) WHEN 'Türkçe' THEN 'tr-TR' ELSE 'en-US' END;

CREATE OR REPLACE FUNCTION tsql.format_date(value timestamp, picture text, culture text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    turkish boolean := culture ~* '^tr';
    month_name text := to_char(value, 'FMMonth');
    day_name text := to_char(value, 'FMDay');
    short_day text := left(day_name, 3);
BEGIN
    IF turkish THEN
        month_name := ('{Ocak,Şubat,Mart,Nisan,Mayıs,Haziran,Temmuz,Ağustos,Eylül,Ekim,Kasım,Aralık}'::text[])[extract(month FROM value)];
        day_name := ('{Pazartesi,Salı,Çarşamba,Perşembe,Cuma,Cumartesi,Pazar}'::text[])[extract(isodow FROM value)];
        short_day := ('{Pzt,Sal,Çar,Per,Cum,Cmt,Paz}'::text[])[extract(isodow FROM value)];
    END IF;
    IF picture = 'd' THEN
        picture := CASE WHEN turkish THEN 'd.MM.yyyy' ELSE 'M/d/yyyy' END;
    ELSIF picture = 'D' THEN
        picture := CASE WHEN turkish THEN 'd MMMM yyyy dddd' ELSE 'dddd, MMMM d, yyyy' END;
    ELSIF length(picture) = 1 THEN
        PERFORM tsql.fail(40514, format('The date format ''%s'' is not supported.', picture));
    END IF;
    RETURN (SELECT string_agg(CASE part[1]
                WHEN 'MMMM' THEN month_name WHEN 'MMM' THEN left(month_name, 3)
                WHEN 'dddd' THEN day_name WHEN 'ddd' THEN short_day
                ELSE coalesce(to_char(value, '{"yyyy":"YYYY", "yy":"YY", "MM":"MM", "M":"FMMM", "dd":"DD", "d":"FMDD",
                                               "HH":"HH24", "H":"FMHH24", "hh":"HH12", "h":"FMHH12", "mm":"MI", "m":"FMMI",
                                               "ss":"SS", "s":"FMSS", "fff":"MS", "tt":"AM"}'::jsonb ->> part[1]),
                              btrim(part[1], '\''"')) END, '' ORDER BY place)
            FROM regexp_matches(picture, 'y+|M+|d+|H+|h+|m+|s+|f+|t+|''[^'']*''|"[^"]*"|\\?.', 'g')
                 WITH ORDINALITY AS parts(part, place));
END $$;
