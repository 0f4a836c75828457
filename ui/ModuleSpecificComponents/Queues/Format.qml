pragma Singleton
// ZOVUtility comes from the program's zov.utility module, out of qmllint's sight.
// qmllint disable unqualified
import QtQml
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// The utility's images and times for the queue screens, so that they alone import it.
QtObject {
    function image(name) { return ZOVUtility.getImage(name) }
    function secs(seconds) { return ZOVUtility.formatSecs(seconds) }
}
