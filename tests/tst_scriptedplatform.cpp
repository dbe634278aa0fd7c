// The scripted platform fails a test that meets a question or dialog it did not script, or that
// scripted answers nobody asked for. Each fault is made on purpose in a probe program; here the
// probe's functions run one by one and must fail (or pass) as a test run shows it.

#include <QProcess>
#include <QTest>

class TstScriptedPlatform : public QObject {
    Q_OBJECT

private slots:
    void faultsFailTheTest_data();
    void faultsFailTheTest();
};

void TstScriptedPlatform::faultsFailTheTest_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("said");
    QTest::newRow("question") << "questionNotScripted" << false
                              << "no answer scripted for the question \"Удаление\" (Удалить?) with Yes|No";
    QTest::newRow("answer of another box")
        << "answerNotAButtonOfTheQuestion" << false << "the scripted answer Retry is not a button of the question";
    QTest::newRow("file dialog") << "fileDialogNotScripted" << false
                                 << "no file name scripted for the file dialog \"Открыть базу\"";
    QTest::newRow("folder dialog") << "folderDialogNotScripted" << false
                                   << "no folder scripted for the folder dialog \"Папка базы\"";
    QTest::newRow("font dialog") << "fontDialogNotScripted" << false
                                 << "no font scripted for the font dialog opened on \"Liberation Sans\"";
    QTest::newRow("answer left over") << "answerNeverAskedFor" << false << "scripted but never asked for: answers Yes";
    QTest::newRow("file name left over in a test environment")
        << "fileNameNeverAskedForInATestEnvironment" << false
        << "scripted but never asked for: file names \"/tmp/ibase.db\"";
    QTest::newRow("font colour left over")
        << "fontColourNeverUsed" << false << "scripted but never asked for: 1 font colour(s)";
    QTest::newRow("information box") << "informationAnswersItself" << true
                                     << "PASS   : ScriptedProbe::informationAnswersItself()";
    QTest::newRow("all scripted") << "everythingScriptedAndAsked" << true
                                  << "PASS   : ScriptedProbe::everythingScriptedAndAsked()";
}

void TstScriptedPlatform::faultsFailTheTest()
{
    QFETCH(QString, function);
    QFETCH(bool, passes);
    QFETCH(QString, said);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(YW_PROBE_PATH), {function});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAll());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QVERIFY2(output.contains(said), qPrintable(output));
    if (passes) {
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(!output.contains(QStringLiteral("FAIL!")), qPrintable(output));
    } else {
        QCOMPARE(probe.exitCode(), 1);
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : ScriptedProbe::%1()").arg(function)), qPrintable(output));
    }
}

QTEST_GUILESS_MAIN(TstScriptedPlatform)
#include "tst_scriptedplatform.moc"
