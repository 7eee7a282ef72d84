#pragma once

#include "records/sql_dialect.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// Side pictures of a record database on a server. Every desk of one database must open every record's
// pictures, and no desk's picture may take another's name, so the pictures live in the database itself,
// in a table beside KIMLIK keyed by the record and the side. ONYUZ and ARKAYUZ hold the picture's name,
// which other programs can show; a desk that opens a record writes the picture it fetched into its
// working folder, which each start empties.
inline const QString kPictureTable = QStringLiteral("KIMLIK_RESIM");

// The table's creation statement for the server's dialect; empty for SQLite, which keeps its folder.
QString PictureTableStatement(DialectKind kind);

// A name no other desk's picture has: the archive name of the local file, this desk's host name, and
// random digits (two desks can save in the same second, and one host may run two desks).
QString UniquePictureName(const QString& localPath);

// Whether a stored ONYUZ/ARKAYUZ text is the name of a picture held by the database: a bare file name,
// where a picture in a folder is stored as a path.
bool NamesDatabasePicture(const QString& stored);

// Where a desk keeps the pictures it fetched: the program folder's working folder.
QString FetchedPicturePath(const QString& programFolder, const QString& name);

// The picture's bytes under its name in the database; empty when there is none.
QByteArray ReadDatabasePicture(const QSqlDatabase& db, const QString& name);

// Stores the side's picture for the record, in place of the one it had. Raises EException when the
// database refuses it or the file cannot be read.
void WriteDatabasePicture(const QSqlDatabase& db, qint64 id, const QString& side, const QString& name,
                          const QString& localPath);

// Removes the pictures of the record (retention).
void RemoveDatabasePictures(const QSqlDatabase& db, qint64 id);
