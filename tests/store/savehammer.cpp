// Not a test: saves the two versions of the hammer base over one file, turn about, until it is
// killed. tst_killedsaves kills it at random moments.
#include "hammerbase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    PresetBase versions[2] = {hammerBase(0), hammerBase(1)};
    for (PresetBase &base : versions)
        base.setPath(QString::fromLocal8Bit(argv[1]));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int turn = 0;; turn ^= 1) {
        if (!versions[turn].saveBase())
            return 1;
    }
}
