/*
 * Shared database helpers for the test binaries: one maintenance connection, a scratch schema with
 * a per-run name, unique names and the document fixture. The connection and the schema name live
 * in function-local statics, created lazily by connection() and schema(). A gtest global
 * environment, registered during static initialisation, drops the schema and closes the connection
 * after all tests. Every helper except uniqueName needs the connection string from the
 * environment.
 */
#include "testdb.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

namespace testdb {
namespace {

std::unique_ptr<db::Connection>& holder() {
    static std::unique_ptr<db::Connection> c;
    return c;
}

QString& schemaName() {
    static QString s;
    return s;
}

// Drops the scratch schema when the binary ends, whatever the tests did.
class Cleanup : public ::testing::Environment {
public:
    void TearDown() override {
        // There is nothing to drop if the schema was never created; errors from the drop are
        // swallowed so the connection is still released.
        if (holder() && !schemaName().isEmpty()) {
            try {
                holder()->run(QStringLiteral("drop schema if exists %1 cascade").arg(schemaName()));
            } catch (const std::exception&) {
            }
        }
        holder().reset();
    }
};

const auto* const cleanup = ::testing::AddGlobalTestEnvironment(new Cleanup);

}  // namespace

QString conninfo() {
    const char* env = std::getenv("KALIMBO_TEST_CONNINFO");
    // An unset and an empty variable both count as missing; ADD_FAILURE marks the running test
    // failed and the throw stops the caller.
    if (!env || !*env) {
        ADD_FAILURE() << "KALIMBO_TEST_CONNINFO is not set";
        throw std::runtime_error("KALIMBO_TEST_CONNINFO is not set");
    }
    return QString::fromUtf8(env);
}

db::Connection& connection() {
    if (!holder())
        holder() = db::Connection::open(conninfo());
    return *holder();
}

const QString& schema() {
    if (schemaName().isEmpty()) {
        const QString name = uniqueName(QStringLiteral("kdbtest"));
        connection().run(QStringLiteral("create schema %1").arg(name));
        schemaName() = name;
    }
    return schemaName();
}

QString qualified(const QString& name) {
    return schema() + QLatin1Char('.') + name;
}

QString uniqueName(const QString& stem) {
    // The run tag is fixed once per process and the counter grows with each call, so two calls
    // with kdb_user give names ending in _1 and _2 after the same pid and random tag.
    static const QString run =
        QStringLiteral("%1_%2").arg(getpid()).arg(QRandomGenerator::global()->bounded(1000000));
    static int counter = 0;
    return QStringLiteral("%1_%2_%3").arg(stem, run).arg(++counter);
}

void createDocumentTables() {
    const QString& s = schema();
    // Dropping first lets every test rebuild the same three bukti rows, undoing whatever a
    // previous test changed.
    QString sql = QStringLiteral(R"(
drop table if exists S.bukti_detail, S.bukti, S.divisi cascade;
drop sequence if exists S.seq;
create sequence S.seq start 100;
create table S.divisi (kd_div varchar(6) primary key, nama_divisi varchar(50));
insert into S.divisi values ('220', 'Dept Dyeing'), ('310', 'Gudang Warna');
create table S.bukti (ibukti numeric primary key, no_nota varchar(20), tgl timestamp(0),
  kd_div varchar(6), qty1 numeric(15,3), keterangan varchar(50), ubah int not null default 0);
create or replace function S.bukti_isi() returns trigger language plpgsql as $f$
begin
  if new.no_nota is null then new.no_nota := 'N' || new.ibukti; end if;
  if tg_op = 'UPDATE' then new.ubah := old.ubah + 1; end if;
  return new;
end $f$;
create trigger bukti_isi before insert or update on S.bukti
  for each row execute function S.bukti_isi();
insert into S.bukti (ibukti, no_nota, tgl, kd_div, qty1, keterangan) values
  (1, 'N1', '2026-12-01 08:00', '220', 10.5, 'satu'),
  (2, 'N2', '2026-12-02 15:30', '310', 3, 'dua'),
  (3, 'X3', '2026-12-03 00:00', '220', 0, 'tiga''s');
create table S.bukti_detail (ibukti_detail numeric primary key default nextval('S.seq'),
  ibukti numeric references S.bukti on delete cascade, kd_item varchar(12), qty1 numeric(15,3));
insert into S.bukti_detail values (1001, 1, '21.00001', 5), (1002, 1, '21.00002', 5.5),
  (1003, 2, '30.00001', 3);
)");
    // Every S. in the text (case-sensitive) becomes the schema name and a dot, so S.bukti turns
    // into the scratch schema's bukti.
    sql.replace(QStringLiteral("S."), s + QLatin1Char('.'));
    connection().run(sql);
}

}  // namespace testdb
