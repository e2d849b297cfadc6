#pragma once
// The lists from which a record's members are declared and named: groups of a type and the names of its members,
// `(Opt<QString>)(ID, UUID)`. A record has at most 40 groups and a group at most 40 names; more do not compile.

#define SOAP_STRIP(...) __VA_ARGS__
#define SOAP_EAT(...)
#define SOAP_KEEP_FIRST(...) __VA_ARGS__ SOAP_EAT
#define SOAP_DROP_TYPE(...) SOAP_STRIP
#define SOAP_CAT(a, b) SOAP_CAT_(a, b)
#define SOAP_CAT_(a, b) a##b
#define SOAP_NOTHING()
#define SOAP_COMMA() ,
#define SOAP_TEXT_COMMA() ","
#define SOAP_COUNT(...)                                                                                                \
    SOAP_COUNT_(__VA_ARGS__, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19,   \
                18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define SOAP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21,    \
                    _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40,     \
                    count, ...)                                                                                        \
    count

/// `m(x)` for each of the groups `x`, with `s()` between them.
#define SOAP_EACH(m, s, ...) SOAP_CAT(SOAP_EACH_, SOAP_COUNT(__VA_ARGS__))(m, s, __VA_ARGS__)
#define SOAP_EACH_1(m, s, x) m(x)
#define SOAP_EACH_2(m, s, x, ...) m(x) s() SOAP_EACH_1(m, s, __VA_ARGS__)
#define SOAP_EACH_3(m, s, x, ...) m(x) s() SOAP_EACH_2(m, s, __VA_ARGS__)
#define SOAP_EACH_4(m, s, x, ...) m(x) s() SOAP_EACH_3(m, s, __VA_ARGS__)
#define SOAP_EACH_5(m, s, x, ...) m(x) s() SOAP_EACH_4(m, s, __VA_ARGS__)
#define SOAP_EACH_6(m, s, x, ...) m(x) s() SOAP_EACH_5(m, s, __VA_ARGS__)
#define SOAP_EACH_7(m, s, x, ...) m(x) s() SOAP_EACH_6(m, s, __VA_ARGS__)
#define SOAP_EACH_8(m, s, x, ...) m(x) s() SOAP_EACH_7(m, s, __VA_ARGS__)
#define SOAP_EACH_9(m, s, x, ...) m(x) s() SOAP_EACH_8(m, s, __VA_ARGS__)
#define SOAP_EACH_10(m, s, x, ...) m(x) s() SOAP_EACH_9(m, s, __VA_ARGS__)
#define SOAP_EACH_11(m, s, x, ...) m(x) s() SOAP_EACH_10(m, s, __VA_ARGS__)
#define SOAP_EACH_12(m, s, x, ...) m(x) s() SOAP_EACH_11(m, s, __VA_ARGS__)
#define SOAP_EACH_13(m, s, x, ...) m(x) s() SOAP_EACH_12(m, s, __VA_ARGS__)
#define SOAP_EACH_14(m, s, x, ...) m(x) s() SOAP_EACH_13(m, s, __VA_ARGS__)
#define SOAP_EACH_15(m, s, x, ...) m(x) s() SOAP_EACH_14(m, s, __VA_ARGS__)
#define SOAP_EACH_16(m, s, x, ...) m(x) s() SOAP_EACH_15(m, s, __VA_ARGS__)
#define SOAP_EACH_17(m, s, x, ...) m(x) s() SOAP_EACH_16(m, s, __VA_ARGS__)
#define SOAP_EACH_18(m, s, x, ...) m(x) s() SOAP_EACH_17(m, s, __VA_ARGS__)
#define SOAP_EACH_19(m, s, x, ...) m(x) s() SOAP_EACH_18(m, s, __VA_ARGS__)
#define SOAP_EACH_20(m, s, x, ...) m(x) s() SOAP_EACH_19(m, s, __VA_ARGS__)
#define SOAP_EACH_21(m, s, x, ...) m(x) s() SOAP_EACH_20(m, s, __VA_ARGS__)
#define SOAP_EACH_22(m, s, x, ...) m(x) s() SOAP_EACH_21(m, s, __VA_ARGS__)
#define SOAP_EACH_23(m, s, x, ...) m(x) s() SOAP_EACH_22(m, s, __VA_ARGS__)
#define SOAP_EACH_24(m, s, x, ...) m(x) s() SOAP_EACH_23(m, s, __VA_ARGS__)
#define SOAP_EACH_25(m, s, x, ...) m(x) s() SOAP_EACH_24(m, s, __VA_ARGS__)
#define SOAP_EACH_26(m, s, x, ...) m(x) s() SOAP_EACH_25(m, s, __VA_ARGS__)
#define SOAP_EACH_27(m, s, x, ...) m(x) s() SOAP_EACH_26(m, s, __VA_ARGS__)
#define SOAP_EACH_28(m, s, x, ...) m(x) s() SOAP_EACH_27(m, s, __VA_ARGS__)
#define SOAP_EACH_29(m, s, x, ...) m(x) s() SOAP_EACH_28(m, s, __VA_ARGS__)
#define SOAP_EACH_30(m, s, x, ...) m(x) s() SOAP_EACH_29(m, s, __VA_ARGS__)
#define SOAP_EACH_31(m, s, x, ...) m(x) s() SOAP_EACH_30(m, s, __VA_ARGS__)
#define SOAP_EACH_32(m, s, x, ...) m(x) s() SOAP_EACH_31(m, s, __VA_ARGS__)
#define SOAP_EACH_33(m, s, x, ...) m(x) s() SOAP_EACH_32(m, s, __VA_ARGS__)
#define SOAP_EACH_34(m, s, x, ...) m(x) s() SOAP_EACH_33(m, s, __VA_ARGS__)
#define SOAP_EACH_35(m, s, x, ...) m(x) s() SOAP_EACH_34(m, s, __VA_ARGS__)
#define SOAP_EACH_36(m, s, x, ...) m(x) s() SOAP_EACH_35(m, s, __VA_ARGS__)
#define SOAP_EACH_37(m, s, x, ...) m(x) s() SOAP_EACH_36(m, s, __VA_ARGS__)
#define SOAP_EACH_38(m, s, x, ...) m(x) s() SOAP_EACH_37(m, s, __VA_ARGS__)
#define SOAP_EACH_39(m, s, x, ...) m(x) s() SOAP_EACH_38(m, s, __VA_ARGS__)
#define SOAP_EACH_40(m, s, x, ...) m(x) s() SOAP_EACH_39(m, s, __VA_ARGS__)

/// `m(name)` for each name of a group, with `s()` between them.
#define SOAP_EACH_NAME(m, s, group) SOAP_EACH_NAME_(m, s, SOAP_DROP_TYPE group)
#define SOAP_EACH_NAME_(m, s, ...) SOAP_CAT(SOAP_NAME_, SOAP_COUNT(__VA_ARGS__))(m, s, __VA_ARGS__)
#define SOAP_NAME_1(m, s, x) m(x)
#define SOAP_NAME_2(m, s, x, ...) m(x) s() SOAP_NAME_1(m, s, __VA_ARGS__)
#define SOAP_NAME_3(m, s, x, ...) m(x) s() SOAP_NAME_2(m, s, __VA_ARGS__)
#define SOAP_NAME_4(m, s, x, ...) m(x) s() SOAP_NAME_3(m, s, __VA_ARGS__)
#define SOAP_NAME_5(m, s, x, ...) m(x) s() SOAP_NAME_4(m, s, __VA_ARGS__)
#define SOAP_NAME_6(m, s, x, ...) m(x) s() SOAP_NAME_5(m, s, __VA_ARGS__)
#define SOAP_NAME_7(m, s, x, ...) m(x) s() SOAP_NAME_6(m, s, __VA_ARGS__)
#define SOAP_NAME_8(m, s, x, ...) m(x) s() SOAP_NAME_7(m, s, __VA_ARGS__)
#define SOAP_NAME_9(m, s, x, ...) m(x) s() SOAP_NAME_8(m, s, __VA_ARGS__)
#define SOAP_NAME_10(m, s, x, ...) m(x) s() SOAP_NAME_9(m, s, __VA_ARGS__)
#define SOAP_NAME_11(m, s, x, ...) m(x) s() SOAP_NAME_10(m, s, __VA_ARGS__)
#define SOAP_NAME_12(m, s, x, ...) m(x) s() SOAP_NAME_11(m, s, __VA_ARGS__)
#define SOAP_NAME_13(m, s, x, ...) m(x) s() SOAP_NAME_12(m, s, __VA_ARGS__)
#define SOAP_NAME_14(m, s, x, ...) m(x) s() SOAP_NAME_13(m, s, __VA_ARGS__)
#define SOAP_NAME_15(m, s, x, ...) m(x) s() SOAP_NAME_14(m, s, __VA_ARGS__)
#define SOAP_NAME_16(m, s, x, ...) m(x) s() SOAP_NAME_15(m, s, __VA_ARGS__)
#define SOAP_NAME_17(m, s, x, ...) m(x) s() SOAP_NAME_16(m, s, __VA_ARGS__)
#define SOAP_NAME_18(m, s, x, ...) m(x) s() SOAP_NAME_17(m, s, __VA_ARGS__)
#define SOAP_NAME_19(m, s, x, ...) m(x) s() SOAP_NAME_18(m, s, __VA_ARGS__)
#define SOAP_NAME_20(m, s, x, ...) m(x) s() SOAP_NAME_19(m, s, __VA_ARGS__)
#define SOAP_NAME_21(m, s, x, ...) m(x) s() SOAP_NAME_20(m, s, __VA_ARGS__)
#define SOAP_NAME_22(m, s, x, ...) m(x) s() SOAP_NAME_21(m, s, __VA_ARGS__)
#define SOAP_NAME_23(m, s, x, ...) m(x) s() SOAP_NAME_22(m, s, __VA_ARGS__)
#define SOAP_NAME_24(m, s, x, ...) m(x) s() SOAP_NAME_23(m, s, __VA_ARGS__)
#define SOAP_NAME_25(m, s, x, ...) m(x) s() SOAP_NAME_24(m, s, __VA_ARGS__)
#define SOAP_NAME_26(m, s, x, ...) m(x) s() SOAP_NAME_25(m, s, __VA_ARGS__)
#define SOAP_NAME_27(m, s, x, ...) m(x) s() SOAP_NAME_26(m, s, __VA_ARGS__)
#define SOAP_NAME_28(m, s, x, ...) m(x) s() SOAP_NAME_27(m, s, __VA_ARGS__)
#define SOAP_NAME_29(m, s, x, ...) m(x) s() SOAP_NAME_28(m, s, __VA_ARGS__)
#define SOAP_NAME_30(m, s, x, ...) m(x) s() SOAP_NAME_29(m, s, __VA_ARGS__)
#define SOAP_NAME_31(m, s, x, ...) m(x) s() SOAP_NAME_30(m, s, __VA_ARGS__)
#define SOAP_NAME_32(m, s, x, ...) m(x) s() SOAP_NAME_31(m, s, __VA_ARGS__)
#define SOAP_NAME_33(m, s, x, ...) m(x) s() SOAP_NAME_32(m, s, __VA_ARGS__)
#define SOAP_NAME_34(m, s, x, ...) m(x) s() SOAP_NAME_33(m, s, __VA_ARGS__)
#define SOAP_NAME_35(m, s, x, ...) m(x) s() SOAP_NAME_34(m, s, __VA_ARGS__)
#define SOAP_NAME_36(m, s, x, ...) m(x) s() SOAP_NAME_35(m, s, __VA_ARGS__)
#define SOAP_NAME_37(m, s, x, ...) m(x) s() SOAP_NAME_36(m, s, __VA_ARGS__)
#define SOAP_NAME_38(m, s, x, ...) m(x) s() SOAP_NAME_37(m, s, __VA_ARGS__)
#define SOAP_NAME_39(m, s, x, ...) m(x) s() SOAP_NAME_38(m, s, __VA_ARGS__)
#define SOAP_NAME_40(m, s, x, ...) m(x) s() SOAP_NAME_39(m, s, __VA_ARGS__)

/// Each member starts as its type's empty value: 0, false, an empty text, the first value of an enumeration.
#define SOAP_INITIALISED(name)                                                                                         \
    name {}
#define SOAP_TEXT(name) #name
#define SOAP_IS_MEMBER(name) (void)sizeof(name);
#define SOAP_DECLARE(group) SOAP_KEEP_FIRST group SOAP_EACH_NAME(SOAP_INITIALISED, SOAP_COMMA, group);
#define SOAP_VISIT(name) visit(name);
#define SOAP_VISIT_GROUP(group) SOAP_EACH_NAME(SOAP_VISIT, SOAP_NOTHING, group)
#define SOAP_GROUP_TEXT(group) SOAP_EACH_NAME(SOAP_TEXT, SOAP_TEXT_COMMA, group)
