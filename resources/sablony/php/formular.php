<?php
// Zpracování kontaktního formuláře: kontrola vstupu a odpověď bez uložení.
declare(strict_types=1);

$chyby = [];
$jmeno = '';
$email = '';
$zprava = '';

if ($_SERVER['REQUEST_METHOD'] === 'POST') {
    $jmeno = trim((string)($_POST['jmeno'] ?? ''));
    $email = trim((string)($_POST['email'] ?? ''));
    $zprava = trim((string)($_POST['zprava'] ?? ''));

    if ($jmeno === '') {
        $chyby[] = 'Vyplňte jméno.';
    }
    if (filter_var($email, FILTER_VALIDATE_EMAIL) === false) {
        $chyby[] = 'Zadejte platnou e-mailovou adresu.';
    }
    if ($zprava === '') {
        $chyby[] = 'Napište zprávu.';
    }
}

function h(string $text): string
{
    return htmlspecialchars($text, ENT_QUOTES, 'UTF-8');
}
?>
<!DOCTYPE html>
<html lang="cs">
<head>
  <meta charset="utf-8">
  <title>Kontaktní formulář</title>
</head>
<body>
<?php if ($_SERVER['REQUEST_METHOD'] === 'POST' && !$chyby): ?>
  <p>Děkujeme, <?= h($jmeno) ?>, zprávu jsme přijali.</p>
<?php else: ?>
  <?php foreach ($chyby as $chyba): ?>
    <p class="chyba"><?= h($chyba) ?></p>
  <?php endforeach; ?>
  <form method="post" action="<?= h($_SERVER['PHP_SELF']) ?>">
    <p><label for="jmeno">Jméno:</label> <input type="text" id="jmeno" name="jmeno" value="<?= h($jmeno) ?>"></p>
    <p><label for="email">E-mail:</label> <input type="email" id="email" name="email" value="<?= h($email) ?>"></p>
    <p><label for="zprava">Zpráva:</label><br><textarea id="zprava" name="zprava" rows="6" cols="40"><?= h($zprava) ?></textarea></p>
    <p><button type="submit">Odeslat</button></p>
  </form>
<?php endif; ?>
</body>
</html>
