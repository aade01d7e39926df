#include "GameRecord.h"

QString GameRecord::howName(How how)
{
    switch (how) {
    case GameOver:
        return QStringLiteral("gameover");
    case NewGame:
        return QStringLiteral("new");
    case Level:
        return QStringLiteral("level");
    case Language:
        return QStringLiteral("language");
    case AnswerLanguage:
        return QStringLiteral("answerlanguage");
    case List:
        return QStringLiteral("list");
    case Exit:
        return QStringLiteral("exit");
    case Dictation:
        return QStringLiteral("dictation");
    }
    return QString();
}

QString GameRecord::howText(const QString &name)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("gameover"), QStringLiteral("peli loppui")},
        {QStringLiteral("new"), QStringLiteral("uusi peli")},
        {QStringLiteral("level"), QStringLiteral("tason vaihto")},
        {QStringLiteral("language"), QStringLiteral("kielen vaihto")},
        {QStringLiteral("answerlanguage"), QStringLiteral("vastauskielen vaihto")},
        {QStringLiteral("list"), QStringLiteral("sanalistan vaihto")},
        {QStringLiteral("exit"), QStringLiteral("ohjelma suljettiin")},
        {QStringLiteral("dictation"), QStringLiteral("sanelun vaihto")},
    };
    return texts.value(name, name);
}
