// kalimbo-admin: creates or upgrades the server schema and loads the demo data.
#include <QCoreApplication>
#include <cstdio>

#include "server/admin/schematool.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const auto print = [](FILE* stream) {
        return [stream](const QString& line) {
            fprintf(stream, "%s\n", line.toUtf8().constData());
            fflush(stream);
        };
    };
    return serveradmin::runCommandLine(app.arguments(), QStringLiteral(":/migrations"),
                                       QStringLiteral(":/demo"), print(stdout), print(stderr));
}
