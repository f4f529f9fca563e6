#pragma once

#include "server/admin/schematool.h"

#include <QByteArray>
#include <QString>

namespace serveradmin {

// A backup file holds the application's roles (attributes, SCRAM verifiers, memberships) and
// a pg_dump archive of the database in custom format:
//   "KALIMBO-BACKUP 1\n" "ROLES <bytes>\n" <roles SQL> "DUMP\n" <archive>

// The roles of the application (the varto_ groups and the logins in them) as SQL that creates
// the missing ones and sets attributes, passwords (their stored verifiers, never clear text)
// and memberships. Reads pg_authid: run as the maintenance superuser.
QByteArray applicationRolesSql(AdminConnection& db);

// pg_dump of the database into FILE with the roles; a progress line on the way.
void backupDatabase(const QString& conninfo, const QString& file, const Log& progress);

// Creates the roles and restores the archive into the (empty) database of conninfo.
void restoreDatabase(const QString& conninfo, const QString& file, const Log& progress);

}  // namespace serveradmin
