-- PARSE and TRY_PARSE read a text as the cultures en-US and tr-TR write numbers and dates. Without USING they read
-- in that of the session's language.
CREATE OR REPLACE FUNCTION tsql.parse_culture(culture text) RETURNS text LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF culture IS NULL THEN
        RETURN tsql.culture();
    ELSIF lower(culture) IN ('en-us', 'tr-tr') THEN
        RETURN CASE lower(culture) WHEN 'en-us' THEN 'en-US' ELSE 'tr-TR' END;
    END IF;
    PERFORM tsql.fail(40514, format('PARSE in the culture ''%s'' is not supported.', culture));
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION tsql.parse_failed(value text, type_name text, culture text) RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    PERFORM tsql.fail(9819, format('Error converting string value ''%s'' into data type %s using culture ''%s''.',
                                   value, type_name, coalesce(culture, '')));
END $$;

-- A number in plain digits ('-1234.5', '1.5e3'), or NULL. Whole numbers and decimals take signs before or after,
-- thousands separators and a decimal point; FLOAT and REAL a sign before, a decimal point and an exponent; MONEY
-- also the currency sign and brackets for a negative amount.
CREATE OR REPLACE FUNCTION tsql.parsed_number(value text, type_name text, culture text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    turkish CONSTANT boolean := culture = 'tr-TR';
    point CONSTANT text := CASE WHEN turkish THEN ',' ELSE '\.' END;
    thousands CONSTANT text := CASE WHEN turkish THEN '\.' ELSE ',' END;
    currency CONSTANT text := CASE WHEN turkish THEN '₺' ELSE '\$' END;
    is_float CONSTANT boolean := type_name IN ('float', 'real');
    is_money CONSTANT boolean := type_name IN ('money', 'smallmoney');
    part text[];
    sign text;
    whole text;
    fraction text;
    number numeric;
BEGIN
    value := regexp_replace(value, '^[\t\n\v\f\r ]+|[\t\n\v\f\r ]+$', '', 'g');
    IF is_float THEN
        part := regexp_match(value, '^([+-]?)([0-9]*)(?:' || point || '([0-9]*))?(?:[eE]([+-]?[0-9]+))?$');
        sign := part[1];
    ELSE
        part := regexp_match(value, '^(\(?)([+-]?)(' || currency || '?) *([+-]?)([0-9][0-9' || thousands || ']*)?(?:'
                                    || point || '([0-9]*))? *(' || currency || '?)([+-]?)(\)?)$');
        IF part IS NULL OR (NOT is_money AND (part[1] || part[3] || part[7] || part[9]) <> '')
           OR (part[3] <> '' AND part[7] <> '') OR (part[1] = '') <> (part[9] = '')
           OR length(part[2] || part[4] || part[8] || part[1]) > 1 THEN
            RETURN NULL;
        END IF;
        sign := CASE WHEN part[1] <> '' THEN '-' ELSE part[2] || part[4] || part[8] END;
        part := ARRAY[sign, replace(part[5], CASE WHEN turkish THEN '.' ELSE ',' END, ''), part[6]];
    END IF;
    whole := coalesce(part[2], '');
    fraction := coalesce(part[3], '');
    IF part IS NULL OR whole || fraction = '' OR abs(coalesce(part[4], '0')::numeric) > 400 THEN
        RETURN NULL;
    END IF;
    number := (sign || CASE whole WHEN '' THEN '0' ELSE whole END || '.' || fraction || '0'
               || CASE WHEN part[4] IS NOT NULL THEN 'e' || part[4] ELSE '' END)::numeric;
    IF type_name IN ('tinyint', 'smallint', 'int', 'bigint') AND (rtrim(fraction, '0') <> '' OR number NOT BETWEEN
           CASE type_name WHEN 'tinyint' THEN 0 WHEN 'smallint' THEN -32768 WHEN 'int' THEN -2147483648 ELSE -9223372036854775808 END
           AND CASE type_name WHEN 'tinyint' THEN 255 WHEN 'smallint' THEN 32767 WHEN 'int' THEN 2147483647 ELSE 9223372036854775807 END)
       OR (type_name = 'money' AND abs(number) > 922337203685477.5807)
       OR (type_name = 'smallmoney' AND abs(number) > 214748.3648)
       OR (type_name = 'real' AND abs(number) > 3.40282347e38) OR (type_name = 'float' AND abs(number) > 1.7976931348623157e308)
       OR abs(number) >= 1e29 AND NOT is_float THEN
        RETURN NULL;
    END IF;
    RETURN CASE WHEN type_name IN ('tinyint', 'smallint', 'int', 'bigint') THEN trunc(number)::text ELSE number::text END;
END $$;

CREATE OR REPLACE FUNCTION tsql.parse_number(value text, type_name text, culture text, lenient boolean) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    parsed CONSTANT text := tsql.parsed_number(value, type_name, tsql.parse_culture(culture));
BEGIN
    IF parsed IS NULL AND value IS NOT NULL AND NOT lenient THEN
        PERFORM tsql.parse_failed(value, type_name, culture);
    END IF;
    RETURN parsed;
END $$;

-- A date and a time of day in either order, or NULL. The date is 2010-12-13, numbers in the culture's order (12/13/2010
-- and 13.12.2010; a year of two digits up to 29 lies in this century) or a month's name with a day, a year or both,
-- after the name of its weekday if any. The time is 22:30[:15[.1234567]], with AM or PM (ÖÖ or ÖS), or 10 PM.
-- Without a date it is today; without a year, this year's; without a day, the month's first.
CREATE OR REPLACE FUNCTION tsql.parsed_date(value text, culture text) RETURNS timestamp
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    turkish CONSTANT boolean := culture = 'tr-TR';
    months CONSTANT text[] := CASE WHEN turkish
        THEN '{ocak,şubat,mart,nisan,mayıs,haziran,temmuz,ağustos,eylül,ekim,kasım,aralık}'::text[]
        ELSE '{january,february,march,april,may,june,july,august,september,october,november,december}'::text[] END;
    short_months CONSTANT text[] := CASE WHEN turkish
        THEN '{oca,şub,mar,nis,may,haz,tem,ağu,eyl,eki,kas,ara}'::text[]
        ELSE '{jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec}'::text[] END;
    weekdays CONSTANT text[] := CASE WHEN turkish
        THEN '{pazar,pazartesi,salı,çarşamba,perşembe,cuma,cumartesi,paz,pzt,sal,çar,per,cum,cmt}'::text[]
        ELSE '{sunday,monday,tuesday,wednesday,thursday,friday,saturday,sun,mon,tue,wed,thu,fri,sat}'::text[] END;
    morning CONSTANT text := CASE WHEN turkish THEN 'öö' ELSE 'am' END;
    evening CONSTANT text := CASE WHEN turkish THEN 'ös' ELSE 'pm' END;
    clock CONSTANT text := '(?:^|[\s,])([0-9]{1,2})(?::([0-9]{1,2})(?::([0-9]{1,2}(?:\.[0-9]+)?))?\s*(' || morning || '|'
                           || evening || ')?|\s*(' || morning || '|' || evening || '))(?=$|[\s,])';
    time_of_day text[];
    at_hour int := 0;
    at_minute int := 0;
    at_second numeric := 0;
    words text[];
    word text;
    numbers text[] := '{}';
    month_index int;
    weekday int;
    year_text text;
    day_text text;
    year_number int;
    result timestamp;
BEGIN
    value := CASE WHEN turkish THEN tsql.lower(value) ELSE lower(value) END;
    value := regexp_replace(value, '^([\t\n\v\f\r ]*[0-9]{4}-[0-9]{1,2}-[0-9]{1,2})t(?=[0-9])', '\1 ');
    time_of_day := regexp_match(value, clock);
    IF time_of_day IS NOT NULL THEN
        value := regexp_replace(value, clock, ' ');
        at_hour := time_of_day[1]::int;
        at_minute := coalesce(time_of_day[2], '0')::int;
        at_second := coalesce(time_of_day[3], '0')::numeric;
        IF coalesce(time_of_day[4], time_of_day[5]) IS NOT NULL THEN
            IF at_hour NOT BETWEEN 1 AND 12 THEN
                RETURN NULL;
            END IF;
            at_hour := at_hour % 12 + CASE WHEN coalesce(time_of_day[4], time_of_day[5]) = evening THEN 12 ELSE 0 END;
        END IF;
        IF at_hour > 23 OR at_minute > 59 OR at_second >= 60 THEN
            RETURN NULL;
        END IF;
    END IF;

    words := regexp_split_to_array(value, '[\s,]+|(?<=[0-9])[/.-](?=[0-9])');
    FOREACH word IN ARRAY words LOOP
        IF word = '' THEN
            CONTINUE;
        ELSIF word ~ '^[0-9]+$' THEN
            numbers := numbers || word;
        ELSIF month_index IS NULL AND (word = ANY(months) OR rtrim(word, '.') = ANY(short_months)) THEN
            month_index := coalesce(array_position(months, word), array_position(short_months, rtrim(word, '.')));
        ELSIF weekday IS NULL AND rtrim(word, '.') = ANY(weekdays) THEN
            weekday := (array_position(weekdays, rtrim(word, '.')) - 1) % 7;
        ELSE
            RETURN NULL;
        END IF;
    END LOOP;

    IF month_index IS NULL AND cardinality(numbers) = 3 THEN
        IF length(numbers[1]) > 2 THEN
            year_text := numbers[1]; month_index := numbers[2]::int; day_text := numbers[3];
        ELSIF turkish THEN
            day_text := numbers[1]; month_index := numbers[2]::int; year_text := numbers[3];
        ELSE
            month_index := numbers[1]::int; day_text := numbers[2]; year_text := numbers[3];
        END IF;
    ELSIF month_index IS NULL AND cardinality(numbers) = 2 THEN
        IF length(numbers[2]) > 2 THEN
            month_index := numbers[1]::int; year_text := numbers[2]; day_text := '1';
        ELSE
            month_index := numbers[CASE WHEN turkish THEN 2 ELSE 1 END]::int;
            day_text := numbers[CASE WHEN turkish THEN 1 ELSE 2 END];
        END IF;
    ELSIF month_index IS NOT NULL AND cardinality(numbers) = 2 THEN
        IF length(numbers[1]) > 2 THEN
            year_text := numbers[1]; day_text := numbers[2];
        ELSE
            day_text := numbers[1]; year_text := numbers[2];
        END IF;
    ELSIF month_index IS NOT NULL AND cardinality(numbers) = 1 THEN
        IF length(numbers[1]) > 2 THEN
            year_text := numbers[1]; day_text := '1';
        ELSE
            day_text := numbers[1];
        END IF;
    ELSIF month_index IS NOT NULL OR numbers <> '{}' OR time_of_day IS NULL THEN
        RETURN NULL;
    END IF;

    IF month_index IS NULL THEN
        result := current_date;
    ELSE
        year_number := coalesce(year_text, extract(year FROM current_date)::text)::int;
        IF length(year_text) <= 2 THEN
            year_number := year_number + CASE WHEN year_number <= 29 THEN 2000 ELSE 1900 END;
        END IF;
        IF year_number NOT BETWEEN 1 AND 9999 OR month_index NOT BETWEEN 1 AND 12 OR day_text::int NOT BETWEEN 1 AND 31 THEN
            RETURN NULL;
        END IF;
        BEGIN
            result := make_date(year_number, month_index, day_text::int);
        EXCEPTION WHEN datetime_field_overflow THEN
            RETURN NULL;
        END;
    END IF;
    IF weekday IS NOT NULL AND extract(dow FROM result) <> weekday THEN
        RETURN NULL;
    END IF;
    RETURN result + make_interval(0, 0, 0, 0, at_hour, at_minute, at_second::double precision);
END $$;

CREATE OR REPLACE FUNCTION tsql.parse_date(value text, type_name text, culture text, lenient boolean) RETURNS timestamp
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    parsed CONSTANT timestamp := tsql.parsed_date(value, tsql.parse_culture(culture));
BEGIN
    IF parsed IS NULL AND value IS NOT NULL AND NOT lenient THEN
        PERFORM tsql.parse_failed(value, type_name, culture);
    END IF;
    RETURN parsed;
END $$;
