#pragma once

#include <QByteArray>
#include <QIODevice>

#include <climits>
#include <vector>

namespace Quenmar::Savric::Support {

// A device that keeps what it is given and how large each write was, and
// refuses every write after the first nAccepted (a disk that fills).
class WriteRecorder : public QIODevice {
public:
    explicit WriteRecorder(int nAccepted = INT_MAX) : nAccepted_(nAccepted) { open(QIODevice::WriteOnly); }
    QByteArray bytes;
    std::vector<qint64> vWrites;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* pData, qint64 nSize) override
    {
        vWrites.push_back(nSize);
        if (int(vWrites.size()) > nAccepted_)
            return -1;
        bytes.append(pData, nSize);
        return nSize;
    }

private:
    int nAccepted_;
};

} // namespace Quenmar::Savric::Support
