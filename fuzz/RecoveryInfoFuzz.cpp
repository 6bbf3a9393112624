// libFuzzer target for the description of a recovery copy: any input is read
// without crashing, and a description that reads writes out and reads back
// as the same.

#include "files/RecoveryInfo.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(&Silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const QByteArray bytes(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize));
    RecoveryInfo info;
    QString strError;
    if (!RecoveryInfoFormat::Read(bytes, &info, &strError)) {
        if (strError.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    RecoveryInfo again;
    if (!RecoveryInfoFormat::Read(RecoveryInfoFormat::Write(info), &again, &strError) ||
        again.strFileName != info.strFileName || again.taken != info.taken)
        std::abort();
    return 0;
}
