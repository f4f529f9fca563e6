#include "prodenv.h"

#include "db/dataset.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace prodenv {

bool ScriptedPrompter::askYesNo(const QString& question) {
    questions.push_back(question);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << question.toStdString();
        return false;
    }
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompter::askText(const QString&, const QString&, const QString&) {
    if (texts.empty()) {
        return std::nullopt;
    }
    QString t = texts.front();
    texts.pop_front();
    return t;
}

QString conninfo() {
    const char* env = std::getenv("KALIMBO_TEST_CONNINFO");
    if (!env || !*env) {
        ADD_FAILURE() << "KALIMBO_TEST_CONNINFO is not set";
        throw std::runtime_error("KALIMBO_TEST_CONNINFO is not set");
    }
    return QString::fromLocal8Bit(env);
}

db::Connection& admin() {
    static std::unique_ptr<db::Connection> connection = db::Connection::open(conninfo());
    return *connection;
}

Session::Session(const QString& user) {
    TDMFrm::Options options;
    options.programDirectory = dir_.path();
    options.title = QStringLiteral("KALIMBO");
    options.fallbackDirectory = dir_.path();
    dm_ = std::make_unique<TDMFrm>(options);
    dm_->logonWith(conninfo(), user, user);
}

Session::~Session() {
    dm_.reset();
}

QString uniqueNumber(int salt) {
    return QStringLiteral("%1").arg(70000 + (getpid() % 2900) * 10 + salt % 10, 5, 10,
                                    QLatin1Char('0'));
}

void unguarded(const std::function<void(db::Connection&)>& fn) {
    db::Connection& c = admin();
    c.run(QStringLiteral("set session_replication_role = replica"));
    try {
        fn(c);
    } catch (...) {
        c.run(QStringLiteral("set session_replication_role = origin"));
        throw;
    }
    c.run(QStringLiteral("set session_replication_role = origin"));
}

void deleteDocuments(const QString& code, const QDate& day) {
    const db::Params p{{"k", {code}},
                       {"a", {QDateTime(day, {0, 0}), db::ParamType::Date}},
                       {"b", {QDateTime(day, {23, 59, 59}), db::ParamType::Date}}};
    unguarded([&](db::Connection& c) {
        c.run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_transaksi = :k and tgl "
                             "between :a and :b"),
              p);
        c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select ibukti "
                             "from ivarto_db3.bukti where kd_transaksi = :k and tgl between :a "
                             "and :b)"),
              p);
        c.run(QStringLiteral("delete from ivarto_db3.bukti where kd_transaksi = :k and tgl "
                             "between :a and :b"),
              p);
    });
}

int rowOf(const db::Dataset* ds, const QString& field, const QString& value) {
    for (int r = 0; ds && ds->isActive() && r < ds->rowCount(); ++r) {
        if (ds->value(r, field).toString() == value) {
            return r;
        }
    }
    return -1;
}

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "production_791_793_test";
        static char* argv[] = {name, nullptr};
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

}  // namespace prodenv
