/*
 * Keeps one helper process running and asks it about windows: each question is a line of text on
 * its input, each answer a line of JSON on its output. Start must come first, as it stores the
 * script and environment with which Window starts another helper once the last has ended.
 */
#include "AccessibleControls.h"

#include "PrivateAccessibilityBus.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

AccessibleControls::~AccessibleControls()
{
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // The helper ends when its input does.
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(3000)) {
        FProcess.kill();
        FProcess.waitForFinished(3000);
    }
}

bool AccessibleControls::Start(const QString &script, const QProcessEnvironment &env)
{
    FScript = script;
    FEnv = env;
    FProcess.setProcessEnvironment(env);
    // Only standard output is piped, so the helper's error messages cannot mix with the JSON
    // lines.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(PrivateAccessibilityBus::Python(), {script});
    return FProcess.waitForStarted(5000);
}

bool AccessibleControls::Window(qint64 pid, QRect rect, QString *title, QList<TControl> *controls, int timeoutMs)
{
    // Emptied first, so a failed question leaves no controls from an earlier one; the title stays
    // untouched on the early returns.
    controls->clear();
    if (FProcess.state() == QProcess::NotRunning && !Start(FScript, FEnv)) {
        FError = QStringLiteral("the AT-SPI helper does not start");
        return false;
    }
    FProcess.write(QStringLiteral("window %1 %2 %3 %4 %5\n")
                       .arg(pid)
                       .arg(rect.x())
                       .arg(rect.y())
                       .arg(rect.width())
                       .arg(rect.height())
                       .toUtf8());
    QElapsedTimer clock;
    clock.start();
    // A read may bring only part of a line, so the wait repeats with the time left: 1200 ms into
    // 5000, at most 3800 more.
    while (!FProcess.canReadLine()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || FProcess.state() == QProcess::NotRunning) {
            FError = QStringLiteral("the AT-SPI helper did not answer");
            // Its answer would come late and be taken for the next one's: the next question
            // starts a helper afresh.
            FProcess.kill();
            FProcess.waitForFinished(3000);
            return false;
        }
        FProcess.waitForReadyRead(int(left));
    }
    // A line that is not a JSON object gives an empty one: no error text, no controls, and false.
    const QJsonObject answer = QJsonDocument::fromJson(FProcess.readLine()).object();
    FError = answer.value(QLatin1String("error")).toString();
    if (title)
        *title = answer.value(QLatin1String("title")).toString();
    for (const QJsonValue &v : answer.value(QLatin1String("controls")).toArray()) {
        const QJsonObject c = v.toObject();
        // Numbers missing from the array read as 0.
        const QJsonArray r = c.value(QLatin1String("rect")).toArray();
        controls->append({c.value(QLatin1String("role")).toString(), c.value(QLatin1String("name")).toString(),
                          QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt())});
    }
    return answer.value(QLatin1String("found")).toBool();
}
