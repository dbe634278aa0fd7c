#include "cli/cli.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return yw::cli::dispatch(QCoreApplication::arguments().mid(1));
}
