#pragma once

#include <memory>

namespace kavrel::pos {

/// The library through which a workstation drives a HUGIN ALPHA 425 register. The calls answer 1 when the register
/// did what was asked; the files they exchange lie in the program's own folder.
class HuginRegister {
public:
    virtual ~HuginRegister() = default;
    /// Opens the serial port: port, baud rate, data bits, then the library's further line settings.
    virtual void gfiPortInit2(int port, int baudRate, int dataBits, int a, int b, int c, int d, int e) = 0;
    /// Writes the register's PLU sales report into HuginAlpha.Txt.
    virtual int gfiReportPluX(int registerId) = 0;
    /// Programs the register's PLU table from HuginAlpha.txt.
    virtual int gfiProgramPluWrite(int registerId) = 0;
    virtual int gfiProgramPluSalesClearOnly(int registerId) = 0;
};

/// The driver that the program installed; without one each call raises that this program has no HUGIN library.
HuginRegister& huginRegister();
void setHuginRegister(std::unique_ptr<HuginRegister> driver);

} // namespace kavrel::pos
