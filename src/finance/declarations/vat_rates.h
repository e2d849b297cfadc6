#pragma once

namespace kavrel {

/// The VAT rates of the returns, with the settings columns of their accounts. The columns keep the names of the
/// rates of their time; the rates are those in force since 10 July 2023.
struct VatRateAccounts {
    int rate;
    const char* noWithholding; ///< the sales without withholding
    const char* partial;       ///< the sales with partial withholding
};

inline constexpr VatRateAccounts declarationVatRates[] = {
    {1, "TKDV1_ACCID", "KDV1_ACCID"},
    {10, "TKDV8_ACCID", "KDV8_ACCID"},
    {20, "TKDV18_ACCID", "KDV18_ACCID"},
};

} // namespace kavrel
