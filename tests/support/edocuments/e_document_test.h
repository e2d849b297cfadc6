#pragma once

#include "tests/support/trading/trading_test.h"

namespace kavrel {

/// The small firm, with the tax number and address that e-documents need. It has no integrator yet.
class EDocumentTest : public TradingTest {
public:
    static inline const QString OwnTaxNo = "9876543217";

    EDocumentTest();

    /// An account that is registered for the kind which its code names: "DTP", "DTP_eArsiv", "DTP_eIrsaliye" or
    /// "DTP_eMustahsil". It logs in as KURUM, kullanici, gizli. Answers its UNIID.
    static int addIntegrator(const QString& code, const Row& values = {});

    /// Changes the rows of a table that meet a condition.
    static void update(const QString& table, const QString& condition, const Row& values);
};

} // namespace kavrel
