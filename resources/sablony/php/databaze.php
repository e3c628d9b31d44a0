<?php
// Připojení k databázi přes PDO a dotaz s parametrem (bez skládání SQL z textu).
declare(strict_types=1);

$dsn = 'mysql:host=localhost;dbname=web;charset=utf8mb4';
try {
    $db = new PDO($dsn, 'uzivatel', 'heslo', [
        PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
        PDO::ATTR_DEFAULT_FETCH_MODE => PDO::FETCH_ASSOC,
    ]);
    $dotaz = $db->prepare('SELECT id, nazev FROM clanky WHERE rubrika = :rubrika ORDER BY id DESC');
    $dotaz->execute(['rubrika' => $_GET['rubrika'] ?? 'novinky']);
    foreach ($dotaz as $radek) {
        echo htmlspecialchars($radek['nazev'], ENT_QUOTES, 'UTF-8'), "<br>\n";
    }
} catch (PDOException $e) {
    http_response_code(500);
    echo 'Databáze není dostupná.';
}
