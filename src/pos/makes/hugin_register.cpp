#include "pos/makes/hugin_register.h"

#include "platform/os/error.h"

namespace kavrel::pos {
namespace {

/// No library for the register is installed with this program: each call that the user asked for says so.
class MissingHuginLibrary final : public HuginRegister {
    void gfiPortInit2(int, int, int, int, int, int, int, int) override {}
    int gfiReportPluX(int) override { missing(); }
    int gfiProgramPluWrite(int) override { missing(); }
    int gfiProgramPluSalesClearOnly(int) override { missing(); }
    [[noreturn]] static void missing() { throw Error("HUGIN ALPHA 425 kasa kütüphanesi bu programda yok."); }
};

std::unique_ptr<HuginRegister>& installed() {
    static std::unique_ptr<HuginRegister> driver = std::make_unique<MissingHuginLibrary>();
    return driver;
}

} // namespace

HuginRegister& huginRegister() { return *installed(); }

void setHuginRegister(std::unique_ptr<HuginRegister> driver) {
    installed() = driver ? std::move(driver) : std::make_unique<MissingHuginLibrary>();
}

} // namespace kavrel::pos
