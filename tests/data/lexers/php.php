<html>
<body>
<?php
// a comment
$x = "a $y b";
function f($a) {
    /* block */
    if ($a > 1) {
        return 'one';
    }
    return 2.5;
}
?>
</body>
</html>
