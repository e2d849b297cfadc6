#pragma once

/// SQL Server's numbers for the errors that parsing and compiling find.
namespace kavrel::sql::mistake {

constexpr int syntax = 102;
constexpr int nameTooLong = 103;
constexpr int orderByNotSelected = 104;
constexpr int unclosedQuote = 105;
constexpr int orderPosition = 108;
constexpr int unclosedComment = 113;
constexpr int subqueryColumns = 116;
constexpr int duplicateVariable = 134;
constexpr int undeclaredVariable = 137;
constexpr int mixedAssignment = 141;
constexpr int orderByNotDistinct = 145;
constexpr int misplacedAggregate = 147;
constexpr int recursionOption = 310;
constexpr int unknownDatePart = 155;
constexpr int argumentCount = 174;
constexpr int nestedTooDeeply = 191;
constexpr int unknownFunction = 195;
constexpr int setOperandColumns = 205;
constexpr int typeClash = 206;
constexpr int unknownColumn = 207;
constexpr int unknownObject = 208;
constexpr int ambiguousColumn = 209;
constexpr int valueCount = 213;
constexpr int starWithoutTable = 263;
constexpr int columnSetTwice = 264;
constexpr int computedColumn = 271;
constexpr int unknownStyle = 281;
constexpr int tooFewArguments = 313;
constexpr int unknownCollation = 448;
constexpr int explicitConversion = 529;
constexpr int identityInsertOff = 544;
constexpr int badSize = 1001;
constexpr int badScale = 1002;
constexpr int numberRange = 1007;
constexpr int duplicateAlias = 1013;
constexpr int rowCountType = 1060;
constexpr int undeclaredTable = 1087;
constexpr int unknownType = 2715;
constexpr int unboundName = 4104;
constexpr int tooManyRows = 10738;
constexpr int missingOver = 10753;
constexpr int invalidType = 10761;
constexpr int unknownUserFunction = 4121;
constexpr int conditionExpected = 4145;
constexpr int notUpdatable = 4405;
constexpr int derivedColumn = 4406;
constexpr int identityUpdate = 8102;
constexpr int argumentType = 8116;
constexpr int operandType = 8117;
constexpr int tooManyArguments = 8144;
constexpr int unnamedColumn = 8155;
constexpr int duplicateColumn = 8156;
constexpr int columnListSize = 8158;
constexpr int datePartOfType = 9810;
constexpr int unsupported = 40514;

} // namespace kavrel::sql::mistake
